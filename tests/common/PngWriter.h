#pragma once
// Test helper: writes a frame to a PNG file (8-bit RGBA), so drawing tests can
// keep a picture of what they drew beside the numbers they check.
// Plain frames at every depth: 8-bit through the frame's palette (grey ramp
// without one) with index 0 transparent, 16-bit 5:6:5 (alpha from an alpha
// plane when present), 24-bit opaque, 32-bit with its alpha. Run-length frames
// show their main stream's pixels; everything else is transparent.

#include <string>
#include <vector>

class CFrameInterface;

// Row-major RGBA bytes of the frame, as the PNG holds them; empty without pixels.
std::vector<unsigned char> FrameToRGBA(const CFrameInterface* frame);

// False when the frame has no pixels or the file cannot be written.
bool WritePng(const CFrameInterface* frame, const char* path);

// Writes "<HOME>/test-pictures/<name>.png" and answers its path ("" on failure).
std::string WriteTestPicture(const CFrameInterface* frame, const char* name);
