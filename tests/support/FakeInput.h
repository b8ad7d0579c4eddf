// Input as a person gives it, sent through the X server's test extension.
#pragma once

// Presses or releases the left mouse button.
void SetLeftMouseButton(bool down);
// Presses or releases a mouse button: 1 left, 2 middle, 3 right.
void SetMouseButton(int button, bool down);
// Moves the pointer to a point of the screen.
void MovePointerTo(int screenX, int screenY);
// Presses and releases a mouse button where the pointer is.
void ClickMouseButton(int button);
// Presses and releases the key of an X key name: "x", "Escape", "Return", ...
void TypeKey(const char* keyName);
