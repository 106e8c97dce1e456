// The application object: starts the toolkit, runs the calculator window modally and ends
// the program when it closes. Help (ID_HELP) comes here from the window.
#pragma once

namespace kesvo {

class CCalcApp {
public:
    // Starts Qt and then InitInstance; the process's exit status.
    int Run(int& argc, char** argv);
    // The application's style and font, set once the QApplication exists.
    static void InitToolkit();
    // Runs the calculator window; false, so that no message loop of its own follows.
    bool InitInstance();
    // The help handler: opens the help page that ships with the program.
    void OnHelp();

private:
    // Qt draws its controls with their three-dimensional look itself: nothing to switch on.
    static bool Enable3dControlsStatic() { return true; }
};

// The one application object.
extern CCalcApp theApp;

} // namespace kesvo
