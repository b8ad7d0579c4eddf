// The start-up sequence of both players: the application is initialised, titled and given the
// window class that every window of the program carries, creates its one form from the form
// description and runs the message loop. An exception that escapes is shown by the exception
// display, after which the program ends; the exit code is 0. whenShown, when given, runs once the
// message loop runs (the main window is up), as an event of the loop.
#pragma once

#include <functional>

#include "vcl/Application.h"

template <class TMainForm>
int RunApplication(const char* title, const char* windowClass, TMainForm*& form,
                   const std::function<void()>& whenShown = {}) {
    try {
        Application->Initialize();
        Application->Title = title;
        Application->SetWindowClass(windowClass);
        Application->CreateForm(form);
        if (whenShown)
            Application->Post(whenShown);
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
    return 0;
}
