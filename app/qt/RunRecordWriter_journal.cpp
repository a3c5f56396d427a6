// The run's record in the systemd journal, through journald's native
// protocol: one datagram of fields on its socket. That protocol is a stable,
// documented interface, so the program needs no libsystemd (nothing more to
// load at start, no build dependency) for the one message it writes.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Utf16.h"
#include "form/RunRecordWriter.h"

namespace run_record {
namespace {

constexpr char kJournalSocket[] = "/run/systemd/journal/socket";

// Whether standard error is the journal stream systemd gave this run (a
// service, a timer's run, the autostart's): it says so in JOURNAL_STREAM, as
// the device and inode of that stream, which still match only while standard
// error is it. Run from a shell, it is not, and the run leaves no record.
bool StartedWithJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (!stream) return false;
    unsigned long long device = 0, inode = 0;
    char end = 0;
    if (std::sscanf(stream, "%llu:%llu%c", &device, &inode, &end) != 2) return false;
    struct stat error {};
    return fstat(STDERR_FILENO, &error) == 0 && error.st_dev == device && error.st_ino == inode;
}

// NAME, a line feed, the value's length as 64 bits little-endian, the value,
// a line feed: the protocol's form that carries any bytes, line feeds too.
void AddField(std::string& datagram, std::string_view name, std::string_view value) {
    datagram += name;
    datagram += '\n';
    std::uint64_t length = value.size();
    for (int i = 0; i < 8; ++i, length >>= 8) datagram += static_cast<char>(length & 0xff);
    datagram += value;
    datagram += '\n';
}

const char* PriorityOf(Level level) {
    switch (level) {
        case Level::Information:
            return "6";
        case Level::Notice:
            return "5";
        case Level::Error:
            break;
    }
    return "3";
}

std::string Datagram(const Record& record) {
    std::string datagram;
    AddField(datagram, "MESSAGE", posapi::Utf16ToUtf8(record.message));
    AddField(datagram, "MESSAGE_ID", record.messageId);
    AddField(datagram, "PRIORITY", PriorityOf(record.level));
    AddField(datagram, "SYSLOG_IDENTIFIER", "tolvex-send-data");
    for (const Fact& fact : record.facts)
        AddField(datagram, fact.name, posapi::Utf16ToUtf8(fact.value));
    return datagram;
}

}  // namespace

// Every text in the record is bounded as the window bounds it, so the
// datagram stays far below the socket's send buffer; a journal that is not
// there or refuses it loses the record, and nothing else happens.
void Write(const Record& record) noexcept {
    try {
        if (!StartedWithJournal()) return;
        const int journal = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (journal < 0) return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, kJournalSocket, sizeof kJournalSocket);
        const std::string datagram = Datagram(record);
        sendto(journal, datagram.data(), datagram.size(), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&address), sizeof address);
        close(journal);
    } catch (...) {
        // Out of memory while making the datagram: no record.
    }
}

}  // namespace run_record
