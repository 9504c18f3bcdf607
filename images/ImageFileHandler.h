#pragma once
// Source image files read and written through one handler per format. The
// static side of CFrameImageIO is the registry that finds a handler by file
// extension; a handler object carries the full path of one file.

#include <cstdint>

#include "foundation/JString.h"
#include "objects/Object.h"

class CFile;
class CFrame;
class CFrameFilter;
class CFrameInterface;

class CFrameImageIO : public CObject {
    DECLARE_CLASS_INFO(CFrameImageIO)
public:
                            CFrameImageIO() {}

    // What a format answers. Buffers are whole files of length bytes.
    virtual bool            MustAlwaysLoadFromSource() = 0;         // rebuild on every load
    virtual const char*     GetExtensionWithDot() = 0;              // upper case
    virtual bool            Save(CFrame* frame, const char* path, uint32_t fileFlags) = 0;
    virtual bool            SourceNeedsToBeResaved(const char* path) = 0;
    virtual bool            ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length,
                                               const char* path, uint32_t depth) = 0;
    virtual uint32_t        GetBitDepth(const uint8_t* bytes, uint32_t length) = 0;  // 0: not acceptable

    bool                    LoadAndProcessFrame(CFrame* frame, CFrameFilter* filter, uint32_t fileFlags);
    bool                    Save(CFrame* frame, uint32_t fileFlags) { return Save(frame, m_Path.GetCharPtr(), fileFlags); }
    const CJString&         GetPath() const             { return m_Path; }
    void                    SetPath(const char* path)   { m_Path = path; }

    // The registry, in registration order.
    static void             RegisterNewFileTypeHandler(CFrameImageIO* prototype);
    static uint32_t         GetNumberOfRegisteredFileExtensions();
    static const char*      GetRegisteredFileExtensionWithDot(uint32_t i);
    static CFrameImageIO*   CreateImageIOForExtension(const char* extensionWithDot);     // caller owns; path empty
    static CFrameImageIO*   CreateCompatibleImageIOForExtension(const char* folder, const char* name,
                                                                const char* extensionWithDot);
    static CFrameImageIO*   CreateCompatibleImageIOForExistingFile(const char* folder, const char* name,
                                                                   uint32_t fileFlags);   // null when none
    static uint32_t         GetReadBufferSize();        // the shared read buffer, grown to the longest file

private:
    CJString                m_Path;
};

// Truevision Targa: 24- and 32-bit true colour, plain or run-length; written run-length.
class CTGAFileIO : public CFrameImageIO {
    DECLARE_CLASS_INFO(CTGAFileIO)
public:
    bool                    MustAlwaysLoadFromSource() override     { return false; }
    const char*             GetExtensionWithDot() override          { return ".TGA"; }
    bool                    Save(CFrame* frame, const char* path, uint32_t fileFlags) override;
    bool                    SourceNeedsToBeResaved(const char* path) override;   // all but run-length true colour
    bool                    ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length,
                                               const char* path, uint32_t depth) override;
    uint32_t                GetBitDepth(const uint8_t* bytes, uint32_t length) override;
};

// RLA renderer output: colour and matte read into a 32-bit frame; never written.
class CRLAFileIO : public CFrameImageIO {
    DECLARE_CLASS_INFO(CRLAFileIO)
public:
    bool                    MustAlwaysLoadFromSource() override     { return true; }
    const char*             GetExtensionWithDot() override          { return ".RLA"; }
    bool                    Save(CFrame*, const char*, uint32_t) override { return false; }
    bool                    SourceNeedsToBeResaved(const char*) override  { return false; }
    bool                    ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length,
                                               const char* path, uint32_t depth) override;
    uint32_t                GetBitDepth(const uint8_t*, uint32_t) override { return 32; }

    static bool             ReadRLAFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length);
    static bool             ReadRLA(CFrame* frame, const char* path);
    static uint32_t         ChannelsFromString(const char* text);   // bit i: letter i of "ZEOUNRCBIGTVW"
    // One line of packed normals (10 bits each of x, y, z) into a 24-bit row.
    static void             DecompressRlaVectors(const uint32_t* values, uint32_t width, uint32_t row,
                                                 CFrameInterface* normals);
};

// Windows bitmaps: uncompressed 24- and 32-bit pictures read, either row
// order; written as 24 bits a pixel, bottom-up, rows padded to 4 bytes.
class CBMPFileIO : public CFrameImageIO {
    DECLARE_CLASS_INFO(CBMPFileIO)
public:
    bool                    MustAlwaysLoadFromSource() override     { return false; }
    const char*             GetExtensionWithDot() override          { return ".BMP"; }
    bool                    Save(CFrame* frame, const char* path, uint32_t fileFlags) override;
    bool                    SourceNeedsToBeResaved(const char*) override  { return false; }
    bool                    ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length,
                                               const char* path, uint32_t depth) override;
    uint32_t                GetBitDepth(const uint8_t* bytes, uint32_t length) override;  // 24, 32 or 0
};

// JPEG through libjpeg, over CFile so that pictures are read from archives and
// memory files and written inside other files. Not entered in the registry: no
// JPEG is ever found as a source image. Reports the base's class information.
class CJPEGFileIO : public CFrameImageIO {
public:
    // 0: the external converter only; 1: the converter when present, else the built-in encoder.
    enum ENCODER_TO_USE { kExternalEncoderOnly = 0, kExternalOrBuiltInEncoder = 1 };

    bool                    MustAlwaysLoadFromSource() override     { return false; }
    const char*             GetExtensionWithDot() override          { return ".JPG"; }
    bool                    Save(CFrame* frame, const char* path, uint32_t fileFlags) override;  // quality 90, encoder 1
    bool                    SourceNeedsToBeResaved(const char*) override  { return false; }
    bool                    ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length,
                                               const char* path, uint32_t depth) override;
    uint32_t                GetBitDepth(const uint8_t*, uint32_t) override { return 24; }

    // The picture at the file's position into a 24-bit frame; false leaves it empty.
    static bool             LoadJPEGFromOpenFile(CFrame* frame, CFile* file);
    static bool             LoadJPEG(CFrame* frame, const char* path, uint32_t fileFlags);
    // Appends a JPEG of the surface to the file; false when nothing was written.
    static bool             SaveJPEGToOpenFile(CFrameInterface* source, CFile* file, uint32_t quality,
                                               ENCODER_TO_USE encoder);
    static bool             SaveJPEG(CFrameInterface* source, const char* path, uint32_t quality, uint32_t fileFlags,
                                     ENCODER_TO_USE encoder);
    static bool             HasExternalConverter();     // looked for once per run
};

// libjpeg's scan lines and the engine's 24-bit rows (packed, top row first).
// The decoder answers a malloc block of blue, green, red rows, or null; width and
// height are 0 unless it succeeds. The encoder takes red, green, blue rows.
// A picture whose header claims more pixels than kJpegMostPixels is refused
// from the header alone, before anything is allocated for it.
const uint32_t kJpegMostPixels = 64000000;      // far above any picture the game reads (800 x 600 screenshots)
uint8_t*    JpegFileToRGB(CFile* file, unsigned int* width, unsigned int* height);
bool        RGBToJpegFile(CFile* file, unsigned char* pixels, unsigned int width, unsigned int height, bool colour,
                          int quality);
int         ReadFileIntoBuffer(CFile* file, unsigned char*& buffer, int& size);  // the rest, new[] of size + 1
void        LBBDumpBufToFile(CFile* file, const unsigned char* bytes, unsigned int count);

void RegisterTGAFrameImageIO();
void RegisterRLAFrameImageIO();
void RegisterBMPFrameImageIO();
void CreateFullPathAndFile(CJString* out, const char* folder, const char* name, const char* extension);
