#include "LibraryCheck.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace library_check {
namespace {

// The DOS header starts with "MZ"; at 0x3C it gives the offset of the PE
// header, which starts with "PE\0\0" followed by the file header, whose first
// field is the processor.
constexpr std::streamoff kPeOffsetField = 0x3c;

std::uint32_t LittleEndian(const unsigned char* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

// Reads exactly `count` bytes at `offset`, or throws naming what they were for.
void ReadAt(std::istream& image, std::streamoff offset, unsigned char* into, std::size_t count,
            const char* what) {
    image.clear();
    image.seekg(offset);
    image.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    if (static_cast<std::size_t>(image.gcount()) != count)
        throw std::runtime_error(std::string("the file ends before its ") + what);
}

std::string Utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

std::uint16_t ReadMachine(std::istream& image) {
    std::array<unsigned char, 2> dos{};
    ReadAt(image, 0, dos.data(), dos.size(), "DOS header");
    if (dos[0] != 'M' || dos[1] != 'Z')
        throw std::runtime_error("it does not start with the \"MZ\" of a Windows program file");
    std::array<unsigned char, 4> offsetField{};
    ReadAt(image, kPeOffsetField, offsetField.data(), offsetField.size(), "DOS header");
    const std::uint32_t peOffset = LittleEndian(offsetField.data(), offsetField.size());
    std::array<unsigned char, 6> pe{};
    ReadAt(image, peOffset, pe.data(), pe.size(), "PE header");
    if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0)
        throw std::runtime_error("it has no PE header: an MS-DOS program, not a Windows library");
    return static_cast<std::uint16_t>(LittleEndian(pe.data() + 4, 2));
}

std::string MachineName(std::uint16_t machine) {
    switch (machine) {
        case kMachineAmd64:
            return "64-bit (x86-64)";
        case kMachineI386:
            return "32-bit (x86)";
        case kMachineArm64:
            return "ARM64";
        default: {
            std::array<char, 16> hex{};
            std::snprintf(hex.data(), hex.size(), "0x%x", machine);
            return std::string("machine ") + hex.data();
        }
    }
}

std::optional<std::string> WhyNotLoadable(const std::filesystem::path& folder,
                                          std::uint16_t programMachine) {
    const auto library = folder / kLibraryName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(library, error))
        return "There is no " + std::string(kLibraryName) + " in " + Utf8(folder) +
               ". Tolvex Send Data goes beside the terminal's PosAPI.dll: give the folder that "
               "holds it on msiexec's command line, as POSAPIDIR=\"D:\\POS\".";
    std::ifstream image(library, std::ios::binary);
    if (!image)
        return "Cannot read " + Utf8(library) + ": " + std::generic_category().message(errno) + ".";
    std::uint16_t machine = 0;
    try {
        machine = ReadMachine(image);
    } catch (const std::runtime_error& notLibrary) {
        return Utf8(library) + " is not a Windows library: " + notLibrary.what() + ".";
    }
    if (machine == programMachine) return std::nullopt;
    const bool built = machine == kMachineAmd64 || machine == kMachineI386;
    return Utf8(library) + " is built for " + MachineName(machine) + ", and this " +
           MachineName(programMachine) + " Tolvex Send Data could not load it. " +
           (built ? "Install the " + MachineName(machine) + " Tolvex Send Data instead."
                  : "Tolvex Send Data is not built for " + MachineName(machine) + ".");
}

}  // namespace library_check
