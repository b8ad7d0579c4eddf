// The start-up sequence of both players: the application is initialised, titled and given the
// window class that every window of the program carries, creates its one form from the form
// description and runs the message loop. An exception that escapes is shown by the exception
// display, after which the program ends; the exit code is 0.
#pragma once

#include "vcl/Application.h"

template <class TMainForm> int RunApplication(const char* title, const char* windowClass, TMainForm*& form) {
    try {
        Application->Initialize();
        Application->Title = title;
        Application->SetWindowClass(windowClass);
        Application->CreateForm(form);
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
    return 0;
}
