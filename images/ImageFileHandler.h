#pragma once
// Source image files read and written through one handler per format. The
// static side of CFrameImageIO is the registry that finds a handler by file
// extension; a handler object carries the full path of one file.

#include <cstdint>

#include "foundation/JString.h"
#include "objects/Object.h"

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

void RegisterTGAFrameImageIO();
void RegisterRLAFrameImageIO();
void CreateFullPathAndFile(CJString* out, const char* folder, const char* name, const char* extension);
