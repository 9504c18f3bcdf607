#pragma once
// The bit-packed block stream of demo recordings, draw streams and property
// deltas. Values are packed least significant bit first; raw values start at
// a byte boundary. The data is cut into blocks, each opened by the index of
// its named block reader; list items travel as indices, each list's count and
// each item's name once, so a reader whose lists differ still finds the item.
// The same stream is written and then read: a separate read position walks
// over the written bytes. Reading never goes outside the written bytes.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Point.h"
#include "foundation/VirtualArray.h"

class CJString;
class CNetworkMessageStream;
class CRemapListIndexManager;

// A named static object that consumes one kind of block. Every reader adds
// itself to the global list when constructed, before the entry function runs.
class CBlockReaderObject {
public:
                            CBlockReaderObject(const char* name, uint32_t mask);  // name not copied
    virtual                 ~CBlockReaderObject() {}     // stays in the global list
                            CBlockReaderObject(const CBlockReaderObject&) = delete;
    CBlockReaderObject&     operator=(const CBlockReaderObject&) = delete;

    virtual int32_t         ReadBlockFromNetworkMessageStream(const CNetworkMessageStream* stream) = 0;
    virtual void            ResetForNewConnection()     {}
    virtual int32_t         ReadBlockFromNetworkMessageStream(CNetworkMessageStream*) { return 0; }

    const char*             GetName() const             { return m_pName; }
    uint32_t                GetMask() const             { return m_Mask; }   // the stream kinds served

    static CArrayPOD<CBlockReaderObject*>* GetListOfAllBlockReaders();

private:
    const char*             m_pName;
    uint32_t                m_Mask;
};

// A block reader that calls a free function for each of its blocks.
class CBlockReaderFunction : public CBlockReaderObject {
public:
    typedef void            (*ReadFunction)(const CNetworkMessageStream* stream);
    typedef void            (*ResetFunction)();

                            CBlockReaderFunction(const char* name, uint32_t mask, ReadFunction read,
                                                 ResetFunction reset = nullptr);

    int32_t                 ReadBlockFromNetworkMessageStream(const CNetworkMessageStream* stream) override;  // 1
    void                    ResetForNewConnection() override;
    using CBlockReaderObject::ReadBlockFromNetworkMessageStream;

private:
    ReadFunction            m_pRead;
    ResetFunction           m_pReset;                   // may be null
};

// A stream's registered readers seen as a named list: item i is reader i's name.
class CBlockReaderVirtualArrayInterface : public CSimpleVirtualArray {
public:
    explicit                CBlockReaderVirtualArrayInterface(const CNetworkMessageStream* stream) : m_pStream(stream) {}

    const char*             GetString(uint32_t i) const override;   // null past the end
    CJString                GetJString(uint32_t i) const override;
    uint32_t                GetNumItems() const override;

private:
    const CNetworkMessageStream* m_pStream;
};

class CNetworkMessageStream {
public:
    enum CDeliveryMethod : uint32_t {                   // 0, 1 and 4 mark the data as guaranteed
        kDeliveryGuaranteedOrdered = 0,
        kDeliveryGuaranteed        = 1,
        kDeliveryUnguaranteed      = 2,                 // drawing
        kDeliveryGuaranteedEvent   = 4
    };

                            CNetworkMessageStream();
                            ~CNetworkMessageStream();
                            CNetworkMessageStream(const CNetworkMessageStream&) = delete;
    CNetworkMessageStream&  operator=(const CNetworkMessageStream&) = delete;

    // Block readers and blocks
    void                    RegisterAllBlockReaders(uint32_t mask);  // readers serving every bit of mask, by name
    void                    RegisterBlockReader(CBlockReaderObject* reader);
    uint32_t                GetNumBlockReaders() const  { return m_Readers.GetCount(); }
    CBlockReaderObject*     GetBlockReader(uint32_t i) const { return m_Readers[i]; }
    CVirtualArray*          GetBlockReaderList() const  { return m_pReaderList; }
    void                    WriteBlockBegin(CBlockReaderObject* reader, CDeliveryMethod method);
    void                    WriteBlockReaderIndex(CBlockReaderObject* reader);   // nothing for an unregistered reader
    int32_t                 ReadNextBlock() const;      // the reader's result; 0 for no reader
    uint32_t                GetBlockReaderFromStream() const;   // registered-reader index
    bool                    BlockReady() const          { return CheckBufferHasData(1); }
    void                    WriteConstant(uint32_t)     {}
    bool                    ReadConstant(uint32_t) const { return true; }

    // Writing
    void                    WriteBits(uint32_t value, uint32_t count);   // the low count bits, count <= 32
    uint32_t                WriteRaw(const unsigned char* data, uint32_t size);  // byte position written at
    uint32_t                WriteRaw(unsigned char value);
    uint32_t                WriteRaw(short value);
    uint32_t                WriteRaw(unsigned short value);
    uint32_t                WriteRaw(int value);
    uint32_t                WriteRaw(unsigned int value);
    uint32_t                WriteRaw(float value);
    void                    WriteRaw(double value);
    void                    WriteRaw(long long value);
    uint32_t                WriteRaw(const CRect* rect);            // left, top, right, bottom
    void                    WriteRaw(const CFPoint* point);         // x, y
    void                    WriteRaw(const CPoint* point);
    void                    WriteRaw(bool value)        { WriteBits(value ? 1 : 0, 1); }
    void                    WriteIntAsBits(int value, int min, int max);     // clamped; fewest bits of the range
    void                    WriteAsIntigerBits(const CFPoint* point, int minX, int maxX, int minY, int maxY);
    void                    WriteString(const CJString& s);         // 8-bit, or 16-bit behind 0xFEFF
    void                    WriteString(const char* s);             // null: ""
    void                    WriteTranslatableListIndexBits(uint32_t index, CVirtualArray* list);
    void                    WriteTranslatableListIndex(uint32_t index, CVirtualArray* list) { WriteTranslatableListIndexBits(index, list); }
    void                    WriteTranslatableListIndex(unsigned char index, CVirtualArray* list) { WriteTranslatableListIndexBits(index, list); }
    void                    WriteTranslatableListIndex(unsigned short index, CVirtualArray* list) { WriteTranslatableListIndexBits(index, list); }
    void                    WriteFileToStream(const char* name, uint32_t flags);   // length, then bytes; 0 when unopened
    unsigned char*          LockBuffer(uint32_t size);  // size bytes counted as written, for the caller to fill
    void                    FillBuffer(const unsigned char* data, uint32_t size);   // appends
    void                    Patch(const void* data, uint32_t size, uint32_t position);  // ignored past the written bytes
    void                    Patch(unsigned char value, uint32_t position)   { Patch(&value, sizeof value, position); }
    void                    Patch(short value, uint32_t position)           { Patch(&value, sizeof value, position); }
    void                    Patch(unsigned short value, uint32_t position)  { Patch(&value, sizeof value, position); }
    void                    Patch(int value, uint32_t position)             { Patch(&value, sizeof value, position); }
    void                    Patch(unsigned int value, uint32_t position)    { Patch(&value, sizeof value, position); }
    void                    Patch(float value, uint32_t position)           { Patch(&value, sizeof value, position); }
    void                    Patch(const CRect* rect, uint32_t position);
    void                    Patch(bool value, uint32_t position);           // one byte, 0 or 1
    unsigned char*          GetWriteBase() const        { return m_pBuffer; }
    uint32_t                GetNumBytesWriten() const   { return m_WritePos; }
    uint32_t                GetCapacity() const         { return m_Capacity; }
    bool                    GetContainsGuaranteedData() const { return m_ContainsGuaranteedData != 0; }

    // Reading; a failed raw or string read leaves the position where it was,
    // and bits past the end read as the bytes 0xCF.
    uint32_t                ReadBits(uint32_t count) const;
    bool                    ReadRaw(unsigned char* out, uint32_t size) const;
    bool                    ReadRaw(unsigned char* value) const;
    bool                    ReadRaw(short* value) const;
    bool                    ReadRaw(unsigned short* value) const;
    bool                    ReadRaw(int* value) const;
    bool                    ReadRaw(unsigned int* value) const;
    bool                    ReadRaw(float* value) const;
    bool                    ReadRaw(double* value) const;
    bool                    ReadRaw(long long* value) const;
    bool                    ReadRaw(CRect* rect) const;
    bool                    ReadRaw(CFPoint* point) const;
    bool                    ReadRaw(CPoint* point) const;
    bool                    ReadRaw(bool* value) const;             // one bit; answers the bit
    int                     ReadIntAsBits(int min, int max) const;  // min, reading nothing, when min == max
    void                    ReadAsIntigerBits(CFPoint* point, int minX, int maxX, int minY, int maxY) const;
    uint32_t                ReadAndTranslateListIndexBits(CVirtualArray* list) const;   // this side's index
    bool                    ReadAndTranslateListIndex(uint32_t* index, CVirtualArray* list) const;
    bool                    ReadAndTranslateListIndex(unsigned char* index, CVirtualArray* list) const;
    bool                    ReadAndTranslateListIndex(unsigned short* index, CVirtualArray* list) const;
    const char*             ReadStringInline() const;   // inside the buffer; "" when unterminated
    bool                    ReadStringA(char** out) const;          // a new[] copy; false when unterminated
    bool                    ReadStringJ(CJString* out) const;       // either form; false when unterminated
    bool                    ReadFileFromStream(const char* name, uint32_t flags) const;  // false when the data is short
    const unsigned char*    VirtualRead(uint32_t size) const;       // inside the buffer; null when short
    bool                    Skip(uint32_t size) const;
    bool                    CheckBufferHasData(uint32_t size) const;
    void                    ReportError(CVirtualArray* list, const char* text) const;  // fatal for block names
    // A stream read from a file anyone may have written refuses what it cannot
    // read instead of ending the program: unknown names, malformed blocks, and
    // bits left set where the writer pads a partly filled byte with 0 (a field
    // read narrower than it was written) set the refusal, which the reader
    // checks after each block.
    void                    SetRefuseQuietly(bool quietly) { m_RefuseQuietly = quietly; m_Refused = 0; }
    void                    Refuse() const              { m_Refused = 1; }
    bool                    IsRefused() const           { return m_Refused != 0; }

    // Positions
    void                    Reset();                    // positions, bit counts, guaranteed flag; buffer kept
    void                    ResetRead()                 { m_ReadPos = 0; m_ReadBitCount = 0; }
    void                    MarkDataAsWritten()         { m_ReadPos = m_WritePos; m_ReadBitCount = 0; }
    void                    ReInitRemapManager();       // counts and names are sent, and expected, afresh
    uint32_t                GetReadPosition() const     { return m_ReadPos; }
    const CBlockReaderObject* GetCurrentReader() const  { return m_pCurrentReader; }

private:
    void                    MakeSpaceInBuffer(uint32_t size);
    unsigned char*          WriteRawSpace(uint32_t size);           // closes the bit byte, counts size bytes
    unsigned char           ByteAt(uint32_t position) const;        // 0xCF past the written bytes
    const unsigned char*    ReadRawSpace(uint32_t size) const;      // null when short
    void                    DropUnreadBits() const;                 // the rest of the bit byte; set bits refused
    CRemapListIndexManager* SendingManager();
    CRemapListIndexManager* ReceivingManager() const;

    CArrayPOD<CBlockReaderObject*>      m_Readers;
    CBlockReaderVirtualArrayInterface*  m_pReaderList;  // owned
    unsigned char*                      m_pBuffer;      // owned; null until the first write
    uint32_t                            m_Capacity;
    uint32_t                            m_ContainsGuaranteedData;
    mutable uint32_t                    m_ReadPos;
    mutable uint32_t                    m_ReadBitCount; // unread high bits of the last byte read
    uint32_t                            m_WritePos;
    uint32_t                            m_WriteBitCount;    // free high bits of the last byte written
    mutable CRemapListIndexManager*     m_pReceivingRemap;  // owned
    CRemapListIndexManager*             m_pSendingRemap;    // owned
    mutable const CBlockReaderObject*   m_pCurrentReader;   // for error reports
    bool                                m_RefuseQuietly = false;
    mutable uint32_t                    m_Refused = 0;
};
