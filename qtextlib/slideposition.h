#pragma once

// One slide as the cover flow draws it.
struct SlidePosition
{
    int index = 0; // the picture drawn here; may lie outside the list
    int angle = 0; // tilt in 1/1024 turn, positive left of the centre
    int cx = 0;    // horizontal offset from the centre, fixed point
    int cy = 0;    // vertical offset, fixed point
    int blend = 0; // 0 invisible to 256 opaque
};
