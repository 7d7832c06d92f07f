/*
 * Reads the hyperlinks of an .xls file straight from its bytes, without an office. The file is
 * first parsed as an OLE compound file: header fields, FAT sectors (including those listed through
 * the DIFAT chain), and then the directory, to find the "Workbook" stream and join its sectors.
 * That stream is then walked record by record: each BOF record counts a new substream, and each
 * HLINK record yields a cell position and its location text. Any structure the reader cannot
 * follow throws std::runtime_error through malformed.
 */
#include "tests/spreadsheet/libreoffice/xls_hyperlinks.h"

#include <cstdint>
#include <set>
#include <stdexcept>

#include "tests/support/scratch_directory.h"

namespace tallyleaf::testing {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kHyperlink = 0x01B8;

// Hyperlink object flags (the OLE hyperlink stream the HLINK record embeds).
constexpr std::uint32_t kHasMoniker = 0x01;
constexpr std::uint32_t kHasLocation = 0x08;
constexpr std::uint32_t kHasDisplayName = 0x10;
constexpr std::uint32_t kHasFrameName = 0x80;
constexpr std::uint32_t kMonikerSavedAsString = 0x100;

[[noreturn]] void malformed(const std::string& what) {
    throw std::runtime_error("not a readable .xls file: " + what);
}

// Little-endian: the bytes 01 02 03 04 give 0x04030201. Reading past the end throws instead of
// returning a partial value.
std::uint32_t readU32(const std::string& data, std::size_t at) {
    if (at + 4 > data.size()) malformed("truncated at " + std::to_string(at));
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

std::uint16_t readU16(const std::string& data, std::size_t at) {
    if (at + 2 > data.size()) malformed("truncated at " + std::to_string(at));
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

// Turns `units` little-endian UTF-16 code units into UTF-8. A high surrogate joins the unit after
// it: for example, 0xD800 followed by 0xDC00 gives 0x10000, which is written as four bytes.
std::string utf8FromUtf16(const std::string& data, std::size_t at, std::size_t units) {
    std::string result;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t code = readU16(data, at + 2 * i);
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units) {
            code = 0x10000 + ((code - 0xD800) << 10) + (readU16(data, at + 2 * ++i) - 0xDC00);
        }
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

// The "Workbook" stream of the OLE compound file.
std::string workbookStream(const std::string& file) {
    if (file.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0) malformed("no OLE signature");
    // The sector size is stored as a power of two, so a stored shift of 9 gives 512-byte sectors.
    const std::size_t sectorSize = std::size_t{1} << readU16(file, 0x1E);
    const std::uint32_t fatSectors = readU32(file, 0x2C);
    const std::uint32_t firstDirectorySector = readU32(file, 0x30);
    const std::uint32_t miniStreamCutoff = readU32(file, 0x38);
    const auto sector = [&](std::uint32_t number) {
        // The header takes the first sector-sized block, so sector 0 starts one sector in: at byte
        // 512 when sectors are 512 bytes.
        const std::size_t at = (static_cast<std::size_t>(number) + 1) * sectorSize;
        if (at + sectorSize > file.size()) malformed("sector " + std::to_string(number));
        return at;
    };

    std::vector<std::uint32_t> fatSectorNumbers;
    // The first FAT sector numbers, up to 109 of them, come from the header's own array at 0x4C.
    for (std::size_t i = 0; i < 109 && fatSectorNumbers.size() < fatSectors; ++i) {
        fatSectorNumbers.push_back(readU32(file, 0x4C + 4 * i));
    }
    for (std::uint32_t difat = readU32(file, 0x44);
         fatSectorNumbers.size() < fatSectors && difat != kEndOfChain && difat != kFreeSector;) {
        const std::size_t at = sector(difat);
        // The last slot of each DIFAT sector links to the next one, so only sectorSize / 4 - 1 of
        // its slots hold FAT sector numbers (127 with 512-byte sectors).
        for (std::size_t i = 0; i + 1 < sectorSize / 4 && fatSectorNumbers.size() < fatSectors;
             ++i) {
            fatSectorNumbers.push_back(readU32(file, at + 4 * i));
        }
        difat = readU32(file, at + sectorSize - 4);
    }
    std::vector<std::uint32_t> fat;
    for (const std::uint32_t number : fatSectorNumbers) {
        const std::size_t at = sector(number);
        for (std::size_t i = 0; i < sectorSize / 4; ++i) fat.push_back(readU32(file, at + 4 * i));
    }

    // Joins a stream's sectors by following FAT links until the end-of-chain mark. A number
    // outside the FAT, which includes the free-sector mark, and a sector seen twice both throw, so
    // a looping chain cannot run forever.
    const auto chain = [&](std::uint32_t start) {
        std::string stream;
        std::set<std::uint32_t> seen;
        for (std::uint32_t number = start; number != kEndOfChain;) {
            if (number >= fat.size() || !seen.insert(number).second) malformed("sector chain");
            stream.append(file, sector(number), sectorSize);
            number = fat[number];
        }
        return stream;
    };

    const std::string directory = chain(firstDirectorySector);
    // Directory entries are 128 bytes each; a trailing part shorter than an entry is ignored.
    for (std::size_t entry = 0; entry + 128 <= directory.size(); entry += 128) {
        const std::size_t nameBytes = readU16(directory, entry + 0x40);
        // The stored name length counts bytes and includes the closing 0; a length outside 2..64
        // is not a usable name and is skipped.
        if (nameBytes < 2 || nameBytes > 64) continue;
        if (utf8FromUtf16(directory, entry, nameBytes / 2 - 1) != "Workbook") continue;
        const std::uint32_t size = readU32(directory, entry + 0x78);
        // Streams smaller than the cutoff live in the mini stream, which this reader does not
        // follow, so it refuses them instead of reading the wrong sectors.
        if (size < miniStreamCutoff) malformed("a workbook stream in the mini stream");
        std::string stream = chain(readU32(directory, entry + 0x74));
        if (stream.size() < size) malformed("short workbook stream");
        // The chain always holds whole sectors, so the stream is cut to the size the directory
        // gives.
        stream.resize(size);
        return stream;
    }
    malformed("no Workbook stream");
}

// A length-prefixed string of the hyperlink object; moves `at` past it.
std::string hyperlinkString(const std::string& record, std::size_t& at) {
    // The count includes the closing 0: a count of 3 yields two characters and moves `at` by 4 + 6
    // bytes, while a count of 0 moves it by the 4-byte count alone.
    const std::uint32_t units = readU32(record, at);  // with the closing 0
    at += 4;
    if (units == 0) return {};
    std::string text = utf8FromUtf16(record, at, units - 1);
    at += 2 * static_cast<std::size_t>(units);
    return text;
}

}  // namespace

std::vector<XlsHyperlink> xlsHyperlinks(const std::string& path) {
    const std::string stream = workbookStream(readWholeFile(path));
    std::vector<XlsHyperlink> links;
    int substream = 0;  // 1: the workbook globals, 2: the first sheet, ...
    // Each record is a 2-byte id, a 2-byte body length and then the body; the loop stops when
    // fewer than four bytes remain.
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t id = readU16(stream, at);
        const std::uint16_t length = readU16(stream, at + 2);
        const std::string record = stream.substr(at + 4, length);
        at += 4 + static_cast<std::size_t>(length);
        if (id == kBof) ++substream;
        if (id != kHyperlink) continue;

        XlsHyperlink link;
        // The first BOF starts the globals as substream 1, so the first sheet's substream 2
        // becomes sheet 1.
        link.sheet = substream - 1;
        // Only the first row and first column of the link's cell range are kept, both moved to
        // count from 1.
        link.row = readU16(record, 0) + 1;
        link.column = readU16(record, 4) + 1;
        std::size_t field = 8 + 16 + 4;  // cell range, class id, stream version
        const std::uint32_t flags = readU32(record, field);
        field += 4;
        // The optional strings come in this fixed order, and each one read moves `field` on, so
        // all of those before the location must be stepped over even when their text is not
        // needed.
        if (flags & kHasDisplayName) hyperlinkString(record, field);
        if (flags & kHasFrameName) hyperlinkString(record, field);
        if (flags & kHasMoniker) {
            // A link to a file or an address; only a string moniker can be stepped over.
            if (!(flags & kMonikerSavedAsString)) malformed("a link with a moniker");
            hyperlinkString(record, field);
        }
        if (flags & kHasLocation) link.location = hyperlinkString(record, field);
        links.push_back(std::move(link));
    }
    return links;
}

}  // namespace tallyleaf::testing
