// The start-up sequence of both players: the application is initialised, titled and given the
// window class that every window of the program carries, creates its one form from the form
// description and runs the message loop. An exception that escapes is shown by the exception
// display, after which the program ends; the exit code is 0. whenShown, when given, runs once the
// message loop runs (the main window is up), as an event of the loop. The desktop's media controls
// come up after it, with the form described by a TRemote (void: none), which also takes the
// window's media keys and the files dropped on it.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "playercommon/CommandLine.h"
#include "playercommon/MediaControls.h"
#include "vcl/Application.h"

// The player on the session bus: the last part of its bus name, and its name as people read it.
struct TBusName {
    const char* name;
    const char* identity;
};

template <class TRemote = void, class TMainForm>
int RunApplication(const char* title, const char* windowClass, TMainForm*& form, TBusName bus = {},
                   const std::function<void()>& whenShown = {}) {
    std::unique_ptr<TRemotePlayer> remote;
    std::unique_ptr<TMediaControls> controls;
    NeverStartASessionBus();
    KeepDriveSettingInPlace();
    try {
        Application->Initialize();
        Application->Title = title;
        Application->SetWindowClass(windowClass);
        Application->CreateForm(form);
        if (whenShown)
            Application->Post(whenShown);
        if constexpr (!std::is_void_v<TRemote>)
            Application->Post([&] {
                remote = std::make_unique<TRemote>(*form);
                TakeWindowInput(*form, *remote);
                controls = std::make_unique<TMediaControls>(bus.name, bus.identity, *remote);
            });
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
    return 0;
}
