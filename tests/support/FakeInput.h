// Input as a person gives it, sent through the X server's test extension.
#pragma once

// Presses or releases the left mouse button.
void SetLeftMouseButton(bool down);
