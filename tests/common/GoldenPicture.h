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

// "" when the two frames hold the same colours, each channel within the
// tolerance, else how many pixels differ and the first.
std::string CompareFrames(const CFrameInterface* expected, const CFrameInterface* drawn, int tolerance = 0);

// "" when the PNG a test kept (WriteTestPicture) holds the golden's colours,
// pixel for pixel; else what differs.
std::string ComparePictureWithGolden(const std::string& picturePath, const char* goldenPath);
// "" when the golden's colours stand somewhere in the kept PNG, pixel for pixel.
std::string FindGoldenInPicture(const std::string& picturePath, const char* goldenPath);
