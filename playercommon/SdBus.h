// libsystemd's bus functions that the media controls use, loaded when they start on a session
// bus: a player in a session without a bus never loads libsystemd, nor the compression and crypto
// libraries that come with it, which would be most of the mini player's start-up memory.
#pragma once

#include <systemd/sd-bus.h>

#define SD_BUS_FUNCTIONS_USED(X)                                                                             \
    X(open_user)                                                                                             \
    X(add_object_vtable)                                                                                     \
    X(request_name_async)                                                                                    \
    X(get_fd)                                                                                                \
    X(get_events)                                                                                            \
    X(process)                                                                                               \
    X(slot_unref)                                                                                            \
    X(close_unref)                                                                                           \
    X(emit_properties_changed_strv) X(reply_method_return) X(error_set) X(message_append) X(message_read)    \
        X(message_open_container) X(message_close_container) X(message_get_member)                           \
            X(message_is_method_error) X(message_get_expect_reply) X(emit_signal) X(message_new_method_call) \
                X(message_set_auto_start) X(call) X(message_unref) X(error_free)

struct TSdBus {
#define DECLARE_FUNCTION(name) decltype(&::sd_bus_##name) name = nullptr;
    SD_BUS_FUNCTIONS_USED(DECLARE_FUNCTION)
#undef DECLARE_FUNCTION
    // What the first element of an object's table refers to (SD_BUS_VTABLE_START's reference).
    const unsigned* objectVtableFormat = nullptr;

    // Loads the library on the first call; nullptr when it cannot be loaded.
    static const TSdBus* Load();
};
