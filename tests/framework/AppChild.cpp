// A small program for the process tests of the framework.
//   app_child guard [arguments...]  runs the single-instance guard as the main window does, with the given
//                                   arguments as the program's; prints "instance N", and "raised" each
//                                   time another copy asks it to raise its window; ends when its input
//                                   closes.
//   app_child end SCALE             builds the application object, starts the settings tree, sets "Scale",
//                                   prints "ready" and runs until the application ends: SIGTERM, SIGINT,
//                                   a line "exit" (the "CallExit" command) or the end of its input.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <unistd.h>

#include "TOnlyMany.h"
#include "aClApp.h"
#include "aClRoot.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class ConsoleWindow : public aInstanceWindow {
public:
    aStrd ClassName() const override { return "TChronelMainForm"; }
    void SetInstanceNumber(int32_t) override {}
    void RestoreAndRaise() override { Say("raised"); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2) return 64;
    const std::string mode = argv[1];

    std::function<void(const std::string&)> onLine = [](const std::string&) {};
    std::string pending;
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char block[256];
        const ssize_t n = ::read(0, block, sizeof block);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(block, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            onLine(line);
        }
    });

    if (mode == "guard") {
        static ConsoleWindow window;
        const TOnlyMany guard(&window, true,
                              std::span<const char* const>(argv + 2, static_cast<size_t>(argc - 2)));
        Say("instance " + std::to_string(InstanceNumber));
        return QCoreApplication::exec();
    }
    if (mode == "end" && argc >= 3) {
        aClApp& app = aClApp::Get();
        aClRoot::Get().Start();
        app.Scale.SetIntAndNotify(std::atoi(argv[2]));
        onLine = [&app](const std::string& line) {
            if (line == "exit") app.CallExit.Changed();
        };
        Say("ready");
        return QCoreApplication::exec();
    }
    return 64;
}
