#pragma once
// Flash movies played by Ruffle inside Qt WebEngine: the start-up settings
// WebEngine needs, the first-frame picture class, and players that float over
// the design surface. WebEngine itself is in a module loaded with the first
// movie: linked into the programs, its libraries alone made every start of
// the designer three times as slow.
#include "media/flashpictobj.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace zp {

// How a program uses the player: the designer plays movies as they run;
// zephra-cli takes a few frames of each and ends.
enum class TFlashUse { Live, Frames };

// Call before the application object exists: WebEngine wants shared OpenGL
// contexts, and as root its sandbox must be off or the process aborts.
void PrepareFlashRuntime(TFlashUse use);

// Chromium's switches and the sandbox, set once before WebEngine starts.
void EnsureWebEngineEnvironment();

// Where the shipped player lies (bin/../share/zephra-designer/ruffle), and
// the module that runs it (bin/../lib/zephra-designer). Available: both there.
QString RuffleFolder();
QString FlashModulePath();
bool RuffleAvailable();
// Why Flash movies cannot be shown here (a file of the player missing, its
// module not loading), one line; empty when they can. Loads the module.
QString FlashPlayerProblem();

// Teaches the picture loader "SWF" (first frames): true when it did, false
// when the player is not installed or "SWF" is registered already (until
// UnregisterFlashGraphic, when the main window goes).
bool RegisterFlashGraphic(QWidget *mainWindow);
void UnregisterFlashGraphic();

// The first frame of a movie at size (the frame a run without variables
// shows at its first moment, kept on disk), or a null image (error says why).
QImage RenderFlashFrame(const QString &fileName, QSize size, QString *error = nullptr);

// Frames at moments of the program's clock, for zephra-cli: one hidden view
// per movie whose page clock is moved on to each moment asked for.
TFlashFrameSourceFactory MakeFlashFrameSourceFactory();

// Players as children of surface, placed at toWidget(rect in design coordinates).
TFlashPlayerFactory MakeFlashPlayerFactory(QWidget *surface, std::function<QRect(const QRect &)> toWidget);

} // namespace zp
