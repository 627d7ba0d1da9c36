/*
 * Dispatches the command line of zephra-cli: one table binds each command name to its help text
 * and to the function that carries it out. run() first settles the calls that need no command
 * (nothing given, general help), then looks args[1] up in the table. For a match it either prints
 * that command's help or hands the remaining arguments to its function and returns the result as
 * the exit status. Requested help goes to stdout with status 0, while a missing or unknown command
 * goes to stderr with 64. An EUserError that leaves a command is turned into a message and a
 * status here.
 */
#include "app/commands.h"

#include "platform/errors.h"

#include <cstdio>

namespace zp::cli {

namespace {

// One row of the command table. The pointers refer to string literals and free functions, so a row
// owns nothing and stays valid for the life of the program.
struct Command {
    // Compared with args[1] as a whole and with case, so "Check" does not find "check". It has to
    // be unique, because the lookup stops at the first row that matches.
    const char *name;
    // Has to begin with the command name, because the help for one command prints it straight
    // after "zephra-cli ". Its last line carries no line break: both places that print it add one.
    const char *synopsis;
    // Gets only what follows the command name, and its return value is passed on unchanged. That
    // is how diff can use 1 for "different" while check uses 1 for a file that cannot be read.
    int (*fn)(const QStringList &);
};

// Row order is the order of the general help. A new command needs a row here and a declaration in
// commands.h; run() and printUsage() walk the table and need no change. The options and exit
// statuses in the texts are prose that nothing here checks, so a change to a command has to be
// carried into its text by hand.
const Command kCommands[] = {
    {"check", "check LAYOUT... [--lint] [--json]\n"
              "      Load each layout and list its elements (section, class, name, bounds, car), its size, scan range\n"
              "      and live-data type, then every load error and missing or unreadable picture with the file\n"
              "      and the reason. --lint also reports what will go wrong on a display or in a collection, one\n"
              "      line per finding: severity, code, element section and name, message (codes in the README).\n"
              "      --json prints one JSON document for all layouts instead, findings included. Exit status 0\n"
              "      clean, 1 a file cannot be read, 2 something failed to load or a finding was reported.", cmdCheck},
    {"resave", "resave LAYOUT OUT\n"
               "      Load a layout and save it again as OUT (a layout written by this program comes back byte for\n"
               "      byte). Exit status 0, 1 when LAYOUT cannot be read or OUT cannot be written, 2 after load errors.", cmdResave},
    {"render", "render LAYOUT -o OUT.png [--state layout|view] [--scan N] [--car N] [--at \"YYYY-MM-DD hh:mm\"]\n"
               "       [--locale NAME] [--element SECTION]\n"
               "      Paint the design into a PNG at its design resolution (default view state). The cars are put at\n"
               "      scan slot N (default the lowest slot) with door open and travelling up, as the designer does\n"
               "      when a design opens; --car N moves only car N. --at paints the design at that moment instead\n"
               "      of now, so the same arguments give the same bytes. Time and date texts use English (United\n"
               "      States) names and patterns unless --locale names another locale (e.g. de_DE). Relative\n"
               "      picture names resolve against the layout's folder. --element keeps only the area of the\n"
               "      element saved in section [SECTION] (as check lists them). Movies (.avi, .mpg, .wmv) show\n"
               "      their first frame in both states; so do Flash movies (.swf), rendered by Ruffle in a hidden\n"
               "      web view (a few seconds the first time). Exit status as for check.", cmdRender},
    {"simulate", "simulate LAYOUT -o DIR [--seconds S] [--every N] [--seed K] [--start \"YYYY-MM-DD hh:mm\"] [--keys K]\n"
                 "       [--locale NAME] [--video OUT.mp4] [--gif OUT.gif]\n"
                 "      Run the traffic simulator in view state on a simulated clock (100 ms ticks) and write\n"
                 "      DIR/frame-TICK.png every N ticks (default 10) and DIR/simulate.log, a line per message\n"
                 "      sent (tick, car, scan, floor, flags, priority; time; temperature; texts; destinations).\n"
                 "      S defaults to 60, K (random seed) to 1, the start to 2026-01-01 12:00; the same\n"
                 "      arguments give the same bytes. Movies play on the simulated clock from the moment their item\n"
                 "      is shown: each picture holds the frame of that moment (decoded with FFmpeg), and a\n"
                 "      scheduled message holding a movie moves on once the movie has played its count. Flash\n"
                 "      movies (.swf) likewise show the frame of each moment: Ruffle runs them on the simulated\n"
                 "      clock in a hidden web view.\n"
                 "      --keys presses demo keys before the timer call of a tick: \"TICK:KEY,...\", e.g.\n"
                 "      \"20:Up,35:O,50:Shift+PgUp,80:G\". Keys: Up Down Left Right PgUp PgDown Home End Space\n"
                 "      Clear, letters A C D E F G H L M N O R S T, digits 0-8, with Shift+ Ctrl+ Alt+.\n"
                 "      A key stops the automatic run until G or 0. --locale as for render.\n"
                 "      --video writes every tick as an H.264 MP4 at 10 frames per second, --gif as a looping GIF\n"
                 "      (keep --seconds short); either may replace -o DIR. Same arguments, same frames.", cmdSimulate},
    {"collect", "collect LAYOUT -o COLLECTION.zip\n      Collect a layout with its pictures, movies and fonts into a ZIP collection.", cmdCollect},
    {"usb-installer", "usb-installer LAYOUT|COLLECTION -o USBInstaller.zip [--password-file F]\n"
                      "      Build a USB installer archive (password: first line of F, else the setting).", cmdUsbInstaller},
    {"extract", "extract COLLECTION|INSTALLER -o DIR [--password-file F]\n"
                "      Extract a collection or USB installer, ready to open.", cmdExtract},
    {"design-set", "design-set LAYOUT -o DIR [--on-conflict rename|existing|new]\n"
                   "      Turn a layout into a design-set folder tree; a different picture already\n"
                   "      there under the same name is renamed (default), kept, or replaced.", cmdDesignSet},
    {"diff", "diff OLD NEW [--json] [--png OUT.png] [--at \"YYYY-MM-DD hh:mm\"]\n"
             "      What changed between two layouts, element by element: elements added, removed, moved or\n"
             "      resized (old -> new), moved in the stacking order, keys changed (old -> new; items and periods\n"
             "      by number, pictures by file) and [Master] changes. Elements are matched by section and, where\n"
             "      sections were renumbered, by kind and content. Same layouts print nothing. --json prints one\n"
             "      JSON document. --png paints both in view state at the moment --at (default 2026-01-01\n"
             "      12:00) side by side, each changed element outlined (red where it was, green where it is).\n"
             "      Exit status 0 same, 1 different, 2 trouble, as diff(1).\n"
             "      --git PATH OLD OLD-HEX OLD-MODE NEW NEW-HEX NEW-MODE: the same as git's external diff for\n"
             "      *.zyn and *.clt (see the README); always exit status 0, as git wants.", cmdDiff},
    {"replace", "replace LAYOUT... [--picture OLD NEW] [--font OLD NEW] [--text OLD NEW] [--dry-run]\n"
                "      One change across many layouts: a picture reference (OLD a file name matches it in any\n"
                "      folder, a path the whole reference), a font family (size, colour and style kept), a text\n"
                "      in the items of elements (whole items or part of them). Each option may be given more\n"
                "      than once. Every change is listed per file and element as diff lists it; --dry-run writes\n"
                "      nothing. A layout is saved whole or not at all: one without a match is not touched, and one\n"
                "      the change would break (characters its text cannot hold, a picture missing or too large for\n"
                "      its element, a font not installed: what check --lint calls an error) is left as it was and\n"
                "      named. Exit status 0, 1 when a layout was left for a reason, 64 for bad arguments.", cmdReplace},
    {"report", "report LAYOUT... -o DIR [--at \"YYYY-MM-DD hh:mm\"] [--seconds S]\n"
               "      A static HTML page, DIR/index.html, showing a set of designs at a glance: each painted in\n"
               "      layout state and as a short film of view state (the first S seconds, default 3, as simulate\n"
               "      --gif makes it), its size, elements by kind, the pictures, movies and fonts it names with their\n"
               "      sizes, and its lint findings; an index lists the designs with the most findings first. The page\n"
               "      needs nothing outside DIR. Exit status 0, 1 when a layout could not be read (it is listed).", cmdReport},
};

// The caller picks the stream: stdout when help was asked for, so it can be piped, and stderr when
// the command is missing, so the text does not mix with output a script captures.
void printUsage(FILE *to)
{
    std::fputs("Usage: zephra-cli COMMAND [ARGS]\n\nCommands:\n", to);
    // The two spaces indent only the first line of a synopsis. Its further lines bring their own
    // indent inside the literal.
    for (const auto &c : kCommands)
        std::fprintf(to, "  %s\n", c.synopsis);
    std::fputs("\n  Options take their value as \"--name value\" or \"--name=value\".\n"
               "  zephra-cli COMMAND --help shows one command.\n",
               to);
}

} // namespace

// Expects the program name in args[0] and the command in args[1]. For example "zephra-cli check
// a.zyn --lint" finds the check row and calls cmdCheck with the list "a.zyn", "--lint".
int run(const QStringList &args)
{
    // Has to come before any use of args[1]: an empty list, or one with just the program name, has
    // no such element.
    if (args.size() < 2) {
        printUsage(stderr);
        return 64;
    }
    // Words after a general help request are ignored, so "help check" prints the full list and not
    // the text of check alone.
    if (args[1] == "--help" || args[1] == "-h" || args[1] == "help") {
        printUsage(stdout);
        return 0;
    }
    for (const auto &c : kCommands) {
        if (args[1] == QLatin1String(c.name)) {
            // mid(2) on a list of two gives an empty list, so a command named without arguments is
            // still called and has to deal with that itself.
            const QStringList rest = args.mid(2);
            // Looked for at any position and before the command runs, so asking for help never
            // starts the work. These two words therefore cannot reach a command as an option's
            // value: "render a.zyn -o --help" prints the help. Only a whole argument counts;
            // "--help=x" is passed on.
            if (rest.contains("--help") || rest.contains("-h")) {
                std::printf("Usage: zephra-cli %s\n", c.synopsis);
                return 0;
            }
            // What a command does not report itself (a layout refused while
            // it loads) still ends as a failure with its reason, never an abort.
            try {
                return c.fn(rest);
            } catch (const EUserError &e) {
                // Naming the command shows which step failed when a script runs several. The
                // temporary behind qPrintable lives until the end of the statement, long enough
                // for fprintf.
                std::fprintf(stderr, "zephra-cli %s: %s\n", c.name, qPrintable(e.message()));
                return kFailedStatus;
            }
        }
    }
    // Reached only when no row matched, since a matching row returns or throws.
    std::fprintf(stderr, "zephra-cli: unknown command \"%s\" (try --help)\n", qPrintable(args[1]));
    return 64;
}

} // namespace zp::cli
