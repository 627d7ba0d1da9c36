/*
 * Copies elements by saving each into its own section of an in-memory layout, and pastes them by
 * running the same layout text back through the class registry. Both directions use the elements'
 * own SaveConfigData and LoadConfigData, so the clipboard needs no format of its own for their
 * settings.
 */
#include "surface/elementclipboard.h"

#include "storage/configstore.h"
#include "surface/basedisplay.h"
#include "surface/elementclasses.h"
#include "surface/masterpanel.h"

namespace zp {

QString ElementsToClipboardText(const std::vector<TBaseDisplay *> &elements)
{
    TLargeIniFile store{QString()};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        store.SetCurSubKey(QString::number(i));
        TBaseDisplay *e = elements[i];
        // Paste reads this entry before an element exists, to know which class to make.
        store.WriteString(QStringLiteral("type"), e->ClassName());
        e->SaveConfigData(store);
    }
    // As the text would come back from a saved file: no empty lines before the first section.
    QStringList lines = store.Lines();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool ClipboardTextHoldsElements(const QString &text) { return text.contains(QLatin1String("type=")); }

void PasteClipboardElements(TMasterPanel &panel, const QString &text,
                            const std::function<void(TBaseDisplay *)> &placed)
{
    TLargeIniFile store{QString()};
    store.SetText(text);
    store.SetCurSubKey(QString());
    const QStringList sections = store.GetSubKeys();
    for (const QString &section : sections) {
        store.SetCurSubKey(section);
        const QString className = store.ReadString(QStringLiteral("type"), QString());
        // Sections without a class name are skipped, not treated as errors.
        if (className.isEmpty())
            continue;
        // Throws for an unknown class before the panel is touched for this section.
        std::unique_ptr<TBaseDisplay> made = TElementClasses::Instance().Create(className);
        // Ownership passes to the panel here; the raw pointer is only for setting the element up.
        TBaseDisplay *element = panel.AppendChild(std::move(made));
        element->LoadConfigData(store);
        element->SetMagnifier(panel.Magnifier());
        element->SetDisplayState(panel.DisplayState());
        // The shift starts from the position just loaded, so this must follow LoadConfigData: a
        // saved left of 40 becomes 50.
        element->SetBounds(element->GetLeft() + 10, element->GetTop() + 10, element->GetWidth(),
                           element->GetHeight());
        if (placed)
            placed(element);
    }
}

} // namespace zp
