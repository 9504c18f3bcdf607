#pragma once
// Test helper: compares a frame with a stored golden PNG, pixel for pixel as
// FrameToRGBA gives them. The PNG is the one WritePng writes (8-bit RGBA, no
// row filters), so the golden file is both the reference and the picture to
// check by eye. With BRIX_UPDATE_GOLDEN=1 a missing golden file is written.

#include <string>
#include <vector>

class CFrameInterface;

// RGBA bytes of a PNG written by WritePng; false for any other file.
bool ReadTestPng(const char* path, unsigned* width, unsigned* height, std::vector<unsigned char>* rgba);

// "" when the frame matches "<BRIX_SOURCE_DIR>/<goldenPath>", else what differs.
std::string CompareWithGolden(const CFrameInterface* frame, const char* goldenPath);
