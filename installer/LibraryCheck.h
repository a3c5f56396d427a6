#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

// Whether the program could load the PosAPI.dll in a folder: the library must
// be there, and built for the program's processor, which Windows reads from
// the library's PE header. A 64-bit program cannot load a 32-bit library (nor
// the other way round); it would end at every start with 0xC000007B.
namespace library_check {

// The processor field of a PE image's file header (IMAGE_FILE_MACHINE_*).
inline constexpr std::uint16_t kMachineI386 = 0x014c;
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;
inline constexpr std::uint16_t kMachineArm64 = 0xaa64;

// The processor field of the PE image read from `image`, from its start.
// Throws std::runtime_error saying what is missing when it is no PE image.
std::uint16_t ReadMachine(std::istream& image);

// The processor as people name it: "64-bit (x86-64)", "32-bit (x86)",
// "ARM64", or "machine 0x1c4" for the others.
std::string MachineName(std::uint16_t machine);

// The library's file name in its folder.
inline constexpr char kLibraryName[] = "PosAPI.dll";

// Nothing when a program built for `programMachine` can load the PosAPI.dll
// in `folder`; otherwise why not, as one message for the person installing.
std::optional<std::string> WhyNotLoadable(const std::filesystem::path& folder,
                                          std::uint16_t programMachine);

}  // namespace library_check
