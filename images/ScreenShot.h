#pragma once
// Screenshots: a frame saved under the first name a numbered pattern ("Brixelon
// Screen Shot %02d.jpg") makes that is free in the working folder, which is the
// preferences folder. A pattern naming ".JPG" gives a JPEG at quality 90 from
// the built-in encoder; any other a 32-bit TGA.

class CFrame;
class CJString;

bool        SaveScreenShotFile(const char* pattern, CFrame* frame, CJString* savedName);  // false: nothing saved
