/*
 * Gathers in advance what a crash report needs, then writes that report from inside a signal
 * handler. installCrashHandler fills g_setup before it registers crashHandler. On the first fault
 * crashHandler claims g_state, writeReport sends header, registers, code bytes, stack and modules
 * through g_report to the log file, and the signal is raised again with its default action. The
 * write functions share static storage instead of allocating: readProcFile overwrites
 * g_fileBuffer, so a Mapping's path holds only until the next call of it.
 */
#include "platform/win/crashreport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace Win {

namespace {

// Only async-signal-safe calls below the installation: the handler runs in a
// broken process, on whatever thread faulted.

const char kCallerName[] = "g_ExceptionHandler";
const char kLogName[] = "ERRORLOG.TXT";
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The stack dump ends this far above the stack pointer at most.
const uintptr_t kStackDumpLimit = 0x3000;
const size_t kFlushAt = 7168;
// A long path is cut so that one formatted write stays within this.
const size_t kMaxPiece = 1024;
// x86-64 processor type, as the system information reports it.
const int kProcessorType = 8664;

// Fixed arrays filled by installCrashHandler and only read by the handler, which must not
// allocate. A lookup that fails leaves the default, such as "Unknown" for the user.
struct Setup
{
    char programPath[2048] = "Unknown";
    char baseName[256] = "";
    char logPath[2048] = "";
    char helperPath[2048] = "";
    char userName[256] = "Unknown";
    char osName[128] = "";
    char osRelease[256] = "";
    char version[32] = "";
    long processors = 0;
    long utcOffsetSeconds = 0;
    int pipeRead = -1;
    int pipeWrite = -1;
};

Setup g_setup;
volatile sig_atomic_t g_state = 0; // 0 never ran, 1 reporting, 2 done
// 64 KiB for the handler to run on, since a stack overflow leaves no room on the thread's own
// stack.
char g_alternateStack[1 << 16];
char g_fileBuffer[1 << 18];

// Cuts the text to fit and ends it with a zero: a 32-byte target keeps at most 31 bytes. The size
// must be at least 1, or size - 1 wraps around.
void copyText(char* target, size_t size, const QByteArray& text)
{
    const size_t length = qMin(size - 1, size_t(text.size()));
    memcpy(target, text.constData(), length);
    target[length] = 0;
}

// The report in pieces: each formatted write first empties a buffer that
// holds more than kFlushAt bytes, so pieces end between writes and every
// piece is whole UTF-8.
class Report
{
public:
    void reset(int fd)
    {
        m_fd = fd;
        m_length = 0;
    }

    // Call it before a write that may be long: character() drops what does not fit instead of
    // flushing. The buffer has 9280 bytes, so at least 2112 are free after this call.
    Report& begin()
    {
        if (m_length > kFlushAt)
            flush();
        return *this;
    }
    Report& text(const char* text, size_t max = kMaxPiece)
    {
        for (size_t i = 0; text[i] && i < max; ++i)
            character(text[i]);
        return *this;
    }
    Report& character(char c)
    {
        if (m_length < sizeof(m_buffer))
            m_buffer[m_length++] = c;
        return *this;
    }
    // Digits come out lowest first and are then written in reverse. The width is a minimum: 0x2b
    // with width 8 gives 0000002b, while a longer value is printed whole.
    Report& hex(uint64_t value, int width)
    {
        char digits[17];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value && count < 16);
        for (int i = count; i < width; ++i)
            character('0');
        while (count)
            character(digits[--count]);
        return *this;
    }
    // Right-aligned in the width with zeros when zeroFill, else blanks after
    // (left-aligned), as "%-10d" does.
    Report& number(int64_t value, int width = 0, bool zeroFill = true)
    {
        char digits[21];
        int count = 0;
        const bool negative = value < 0;
        uint64_t rest = negative ? uint64_t(-value) : uint64_t(value);
        do {
            digits[count++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest);
        // The sign counts towards the width: -5 in width 3 becomes -05, and 1234 in width 10
        // without zeroFill gets six blanks after it.
        const int used = count + (negative ? 1 : 0);
        if (negative)
            character('-');
        for (int i = used; zeroFill && i < width; ++i)
            character('0');
        while (count)
            character(digits[--count]);
        for (int i = used; !zeroFill && i < width; ++i)
            character(' ');
        return *this;
    }
    // write may take only part of the buffer, so the loop goes on from the first unwritten byte.
    // On an error other than an interruption the rest is dropped.
    void flush()
    {
        size_t done = 0;
        while (done < m_length) {
            const ssize_t written = write(m_fd, m_buffer + done, m_length - done);
            if (written <= 0 && errno != EINTR)
                break;
            if (written > 0)
                done += size_t(written);
        }
        m_length = 0;
    }

private:
    int m_fd = -1;
    char m_buffer[kFlushAt + 2 * kMaxPiece + 64];
    size_t m_length = 0;
};

// Static: the alternate stack is small.
Report g_report;

// Memory that may be unmapped goes through the pipe: the kernel reports
// EFAULT where a read would fault.
bool readMemory(uintptr_t address, void* out, size_t size)
{
    // The kernel copies the bytes from the address into the pipe, and a bad address makes write
    // fail instead of raising a second fault. The read empties the pipe again for the next call.
    if (write(g_setup.pipeWrite, reinterpret_cast<const void*>(address), size) != ssize_t(size))
        return false;
    return read(g_setup.pipeRead, out, size) == ssize_t(size);
}

// The whole file into g_fileBuffer, zero-terminated; its length.
size_t readProcFile(const char* path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    size_t length = 0;
    if (fd < 0) {
        g_fileBuffer[0] = 0;
        return 0;
    }
    while (length + 1 < sizeof(g_fileBuffer)) {
        const ssize_t got = read(fd, g_fileBuffer + length, sizeof(g_fileBuffer) - 1 - length);
        if (got <= 0)
            break;
        length += size_t(got);
    }
    close(fd);
    g_fileBuffer[length] = 0;
    return length;
}

// Leaves p on the first character that is no digit, which the callers rely on to step on. Hex
// digits must be lowercase, as /proc/self/maps writes them; no digit at all gives 0.
uint64_t parseNumber(const char*& p, int base)
{
    uint64_t value = 0;
    for (;; ++p) {
        const char c = *p;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return value;
        value = value * uint64_t(base) + uint64_t(digit);
    }
}

// The number after "key" in g_fileBuffer; 0 when the key is missing.
uint64_t fieldValue(const char* key)
{
    const char* found = strstr(g_fileBuffer, key);
    if (!found)
        return 0;
    const char* p = found + strlen(key);
    while (*p == ' ' || *p == '\t')
        ++p;
    return parseNumber(p, 10);
}

// One line of /proc/self/maps, covering start up to but not including end. The path points into
// g_fileBuffer and is not zero-terminated, so use it with pathLength and before the next
// readProcFile.
struct Mapping
{
    uintptr_t start = 0;
    uintptr_t end = 0;
    uint64_t offset = 0;
    const char* path = nullptr; // up to the end of its line
    size_t pathLength = 0;
};

// Moves past the fields and the blanks after them.
void skipFields(const char*& p, int count)
{
    // The extra last round skips only blanks, so p ends on the next field. A line end stops it,
    // which keeps a line without a path from running into the next.
    for (int field = 0; field <= count; ++field) {
        while (*p == ' ')
            ++p;
        while (field < count && *p && *p != ' ' && *p != '\n')
            ++p;
    }
}

// One line of /proc/self/maps at p; p moves to the next line.
bool nextMapping(const char*& p, Mapping& mapping)
{
    if (!*p)
        return false;
    mapping.start = parseNumber(p, 16);
    // Steps over the dash in a range such as 7f10a000-7f10c000.
    ++p;
    mapping.end = parseNumber(p, 16);
    skipFields(p, 1); // permissions
    mapping.offset = parseNumber(p, 16);
    skipFields(p, 2); // device, inode
    mapping.path = p;
    while (*p && *p != '\n')
        ++p;
    mapping.pathLength = size_t(p - mapping.path);
    if (*p)
        ++p;
    return true;
}

bool findMapping(uintptr_t address, Mapping& found)
{
    readProcFile("/proc/self/maps");
    const char* p = g_fileBuffer;
    Mapping mapping;
    while (nextMapping(p, mapping)) {
        if (address >= mapping.start && address < mapping.end) {
            found = mapping;
            return true;
        }
    }
    return false;
}

// With filePartOnly the text starts after the last slash: /usr/lib/libc.so.6 gives libc.so.6. It
// takes a length because the path in a Mapping has no closing zero.
void writePathPart(Report& report, const char* path, size_t length, bool filePartOnly)
{
    size_t from = 0;
    for (size_t i = 0; filePartOnly && i < length; ++i) {
        if (path[i] == '/')
            from = i + 1;
    }
    for (size_t i = from; i < length && i - from < kMaxPiece; ++i)
        report.character(path[i]);
}

// "month/day/year hh:mm:ss" in local time, even seconds as the old file
// date form has them.
void writeTime(Report& report, int64_t utcSeconds)
{
    const int64_t local = utcSeconds + g_setup.utcOffsetSeconds;
    int64_t days = local / 86400;
    int64_t seconds = local % 86400;
    // Division rounds towards zero, so a time before 1970 leaves a negative rest: -1 becomes day
    // -1 and second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Days to a civil date (proleptic Gregorian).
    days += 719468;
    // Counts days from 1 March of year 0 in eras of 400 years, or 146097 days, so a leap day comes
    // last in its year. The first day of 1970 is 719468: era 4, dayOfEra 135080, yearOfEra 369,
    // dayOfYear 306, monthIndex 10, which gives 1/1/1970.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    report.number(month).character('/').number(day).character('/').number(year).character(' ');
    report.number(seconds / 3600, 2).character(':').number(seconds / 60 % 60, 2).character(':');
    report.number(seconds % 60 & ~int64_t(1), 2);
}

// Sizes in MiB, rounded up.
int64_t mebibytes(uint64_t bytes)
{
    // Adding one byte less than a MiB rounds up: 1 byte gives 1, 1048576 give 1 and 1048577 give
    // 2.
    return int64_t((bytes + 1048575) / 1048576);
}

void writeSystemInformation(Report& report)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    report.begin().text("Error occurred at ");
    writeTime(report, now.tv_sec);
    report.text(".\r\n");
    report.begin().text(g_setup.programPath).text(", run by ").text(g_setup.userName).text(".\r\n");
    report.begin().text("Operating system:  ").text(g_setup.osName).text(" (").text(g_setup.osRelease).text(").\r\n");
    report.begin().number(g_setup.processors).text(" processor(s), type ").number(kProcessorType).text(".\r\n");

    // Both /proc files go through one buffer, so the values of the first are taken out before the
    // second is read. The fields are in kB, hence the factor 1024.
    readProcFile("/proc/meminfo");
    const uint64_t total = fieldValue("MemTotal:") * 1024;
    const uint64_t available = fieldValue("MemAvailable:") * 1024;
    const uint64_t swapTotal = fieldValue("SwapTotal:") * 1024;
    const uint64_t swapFree = fieldValue("SwapFree:") * 1024;
    readProcFile("/proc/self/status");
    const uint64_t used = fieldValue("VmSize:") * 1024;
    // The user half of the 47-bit address space.
    const uint64_t addressSpace = uint64_t(1) << 47;
    // The test avoids a division by zero when MemTotal could not be read. With 16 GiB in total and
    // 4 GiB available the load is 75.
    const int64_t load = total ? int64_t((total - available) * 100 / total) : 0;
    report.begin().number(load).text("% memory in use.\r\n");
    report.begin().number(mebibytes(total)).text(" MBytes physical memory.\r\n");
    report.begin().number(mebibytes(available)).text(" MBytes physical memory free.\r\n");
    report.begin().number(mebibytes(swapTotal)).text(" MBytes paging file.\r\n");
    report.begin().number(mebibytes(swapFree)).text(" MBytes paging file free.\r\n");
    report.begin().number(mebibytes(addressSpace)).text(" MBytes user address space.\r\n");
    report.begin().number(mebibytes(addressSpace - qMin(used, addressSpace))).text(" MBytes user address space free.\r\n");
}

struct Fault
{
    uint32_t code;
    const char* name;
};

// Maps a signal to a Windows exception code and its name. A signal without a case keeps its own
// number: SIGABRT gives 0x00000006 and an unknown type.
Fault faultOf(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return {0xc0000005, "an Access Violation"};
    case SIGFPE:
        return {0xc0000094, "an Integer Divide by Zero"};
    case SIGILL:
        return {0xc000001d, "an Illegal Instruction"};
    case SIGTRAP:
        return {0x80000003, "a Breakpoint"};
    default:
        return {uint32_t(signal), "an Unknown exception type"};
    }
}

void writeRegister(Report& report, const char* label, uint64_t value, int width = 16)
{
    report.text(label).text("0x").hex(value, width);
}

void writeRegisters(Report& report, const greg_t* registers)
{
    // The kernel packs the segment selectors into one 64-bit slot: cs in the lowest 16 bits, ss in
    // the highest.
    const uint64_t segments = uint64_t(registers[REG_CSGSFS]);
    const uint64_t cs = segments & 0xffff;
    const uint64_t ss = (segments >> 48) & 0xffff;
    report.begin().text("\r\n");
    report.begin().text("Context:\r\n");
    report.begin();
    writeRegister(report, "RDI:    ", uint64_t(registers[REG_RDI]));
    writeRegister(report, "  RSI: ", uint64_t(registers[REG_RSI]));
    writeRegister(report, "  RAX:   ", uint64_t(registers[REG_RAX]));
    report.text("\r\n").begin();
    writeRegister(report, "RBX:    ", uint64_t(registers[REG_RBX]));
    writeRegister(report, "  RCX: ", uint64_t(registers[REG_RCX]));
    writeRegister(report, "  RDX:   ", uint64_t(registers[REG_RDX]));
    report.text("\r\n").begin();
    writeRegister(report, "R8:     ", uint64_t(registers[REG_R8]));
    writeRegister(report, "  R9:  ", uint64_t(registers[REG_R9]));
    writeRegister(report, "  R10:   ", uint64_t(registers[REG_R10]));
    report.text("\r\n").begin();
    writeRegister(report, "R11:    ", uint64_t(registers[REG_R11]));
    writeRegister(report, "  R12: ", uint64_t(registers[REG_R12]));
    writeRegister(report, "  R13:   ", uint64_t(registers[REG_R13]));
    report.text("\r\n").begin();
    writeRegister(report, "R14:    ", uint64_t(registers[REG_R14]));
    writeRegister(report, "  R15: ", uint64_t(registers[REG_R15]));
    report.text("\r\n").begin();
    writeRegister(report, "RIP:    ", uint64_t(registers[REG_RIP]));
    writeRegister(report, "  RBP: ", uint64_t(registers[REG_RBP]));
    writeRegister(report, "  SegCs: ", cs, 8);
    report.text("\r\n").begin();
    writeRegister(report, "EFlags: ", uint64_t(registers[REG_EFL]), 8);
    writeRegister(report, "  RSP: ", uint64_t(registers[REG_RSP]));
    writeRegister(report, "  SegSs: ", ss, 8);
    report.text("\r\n");
}

void writeCodeBytes(Report& report, uintptr_t address)
{
    report.begin().text("\r\nBytes at CS:RIP:\r\n");
    report.begin();
    for (uintptr_t i = 0; i < 16; ++i) {
        unsigned char byte = 0;
        if (readMemory(address + i, &byte, 1))
            report.hex(byte, 2).character(' ');
        else
            report.text("?? ");
    }
}

void writeStackLine(Report& report, const unsigned char* bytes, int dwords)
{
    // Each missing dword is padded with 9 blanks, the width of 8 hex digits and a blank, so the
    // text column of a short last line stays aligned.
    for (int i = dwords; i < 4; ++i)
        report.text("         ");
    for (int i = 0; i < dwords * 4; ++i)
        report.character(bytes[i] >= 0x20 && bytes[i] <= 0x7e ? char(bytes[i]) : '.');
    report.text("\r\n");
}

void writeStack(Report& report, uintptr_t stackPointer)
{
    report.begin().text("\r\n\r\nStack:\r\n");
    Mapping stack;
    uintptr_t end = stackPointer + kStackDumpLimit;
    // Stops at the end of the stack's mapping when that is nearer than 0x3000 bytes, which make
    // 768 full lines. Without a mapping the limit alone applies.
    if (findMapping(stackPointer, stack) && stack.end < end)
        end = stack.end;
    uintptr_t address = stackPointer;
    while (address + 4 <= end) {
        unsigned char bytes[16];
        int dwords = 0;
        report.begin().text("0x").hex(address, 16).text(": ");
        while (dwords < 4 && address + 4 <= end) {
            uint32_t value = 0;
            if (!readMemory(address, &value, 4)) {
                report.text("\r\n").begin().text("Exception encountered during stack dump.\r\n");
                return;
            }
            // The dword is printed as a number, while this copy keeps memory order for the text
            // column: the bytes 41 42 43 44 print as 44434241 and ABCD.
            memcpy(bytes + dwords * 4, &value, 4);
            report.hex(value, 8).character(' ');
            ++dwords;
            address += 4;
        }
        writeStackLine(report, bytes, dwords);
    }
    report.begin().text("\r\n");
}

void writeModule(Report& report, int number, const Mapping& mapping, uintptr_t end)
{
    char path[1024];
    const size_t length = qMin(mapping.pathLength, sizeof(path) - 1);
    memcpy(path, mapping.path, length);
    path[length] = 0;
    struct stat status {};
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    // A file that was deleted or cannot be opened still gets its entry, with size 0 and no time.
    const bool known = fd >= 0 && fstat(fd, &status) == 0;
    if (fd >= 0)
        close(fd);
    report.begin().text("Module ").number(number).text("\r\n");
    report.begin().text(path).text("\r\n");
    report.begin().text("Image Base: 0x").hex(mapping.start, 16).text("  Image Size: 0x").hex(end - mapping.start, 8).text("\r\n");
    report.begin().text("Checksum:   0x").hex(0, 8).text("  Time Stamp: 0x").hex(0, 8).text("\r\n");
    report.begin().text("File Size:  ").number(known ? int64_t(status.st_size) : 0, 10, false).text("  File Time:  ");
    if (known)
        writeTime(report, int64_t(status.st_mtime));
    report.text("\r\n");
    report.begin().text("Version Information:\r\n");
    report.begin().text("   Company:    \r\n");
    report.begin().text("   Product:    \r\n");
    report.begin().text("   FileDesc:   \r\n");
    report.begin().text("   FileVer:    0.0.0.0\r\n");
    report.begin().text("   ProdVer:    0.0.0.0\r\n");
    report.begin().text("\r\n");
}

// Each file mapped from its start that begins with an ELF header is one
// module, as far as its following mappings of the same file reach.
void writeModules(Report& report)
{
    // This text stays in use for the whole loop, so nothing called from it may run readProcFile.
    readProcFile("/proc/self/maps");
    const char* p = g_fileBuffer;
    Mapping mapping;
    uintptr_t lastBase = 0;
    int number = 1;
    while (nextMapping(p, mapping)) {
        // Only a mapping at file offset 0 with an absolute path can hold a file's header; names
        // such as [stack] and anonymous memory are passed over.
        if (mapping.offset != 0 || !mapping.pathLength || mapping.path[0] != '/' || mapping.start <= lastBase)
            continue;
        lastBase = mapping.start;
        char magic[4];
        if (!readMemory(mapping.start, magic, 4) || memcmp(magic, "\177ELF", 4) != 0)
            continue;
        uintptr_t end = mapping.end;
        // Looks ahead with its own pointer, so p stays at the next line for the outer loop.
        // Mappings at 1000-2000, 2000-5000 and 5000-6000 of one file give an image size of 0x5000.
        const char* next = p;
        Mapping following;
        while (nextMapping(next, following) && following.pathLength == mapping.pathLength &&
               memcmp(following.path, mapping.path, mapping.pathLength) == 0)
            end = following.end;
        writeModule(report, number++, mapping, end);
    }
}

void writeHeader(Report& report, int signal, const siginfo_t* info, const greg_t* registers)
{
    const Fault fault = faultOf(signal);
    const uintptr_t instruction = uintptr_t(registers[REG_RIP]);
    report.begin().text(g_setup.baseName).text(" (").text(g_setup.version).text("   ) caused ").text(fault.name);
    report.text(" (0x").hex(fault.code, 8).text(") \r\nin module ");
    Mapping module;
    // The module's path points into g_fileBuffer, so it must be written before
    // writeSystemInformation reads other files there.
    if (findMapping(instruction, module) && module.pathLength)
        writePathPart(report, module.path, module.pathLength, true);
    else
        report.text("Unknown");
    report.text(" at ").hex(uint64_t(registers[REG_CSGSFS]) & 0xffff, 4).character(':').hex(instruction, 16);
    report.text(".\r\n\r\n");
    report.begin().text("Exception handler called in ").text(kCallerName).text(".\r\n");
    writeSystemInformation(report);
    if (signal == SIGSEGV) {
        // Bit 1 of the x86 page fault error code is set for a write.
        const bool write = (uint64_t(registers[REG_ERR]) & 2) != 0;
        report.begin().text(write ? "Write to" : "Read from").text(" location ");
        report.hex(uintptr_t(info->si_addr), 8).text(" caused an access violation.\r\n");
    }
}

// The kernel gives the tracer's process id here, and 0 when there is none. A status file that
// cannot be read also counts as not traced.
bool isTraced()
{
    readProcFile("/proc/self/status");
    return fieldValue("TracerPid:") != 0;
}

// The file is made anew and owner-only; a link in its place is not followed.
bool writeReport(int signal, const siginfo_t* info, const ucontext_t* context)
{
    // O_EXCL makes open fail when the name exists, so a report from an earlier crash has to go
    // first.
    unlink(g_setup.logPath);
    const int fd = open(g_setup.logPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const char message[] = "Error creating exception report\r\n";
        (void)!write(STDERR_FILENO, message, sizeof(message) - 1);
        return false;
    }
    Report& report = g_report;
    report.reset(fd);
    const greg_t* registers = context->uc_mcontext.gregs;
    writeHeader(report, signal, info, registers);
    writeRegisters(report, registers);
    writeCodeBytes(report, uintptr_t(registers[REG_RIP]));
    writeStack(report, uintptr_t(registers[REG_RSP]));
    writeModules(report);
    report.begin().text("\r\n===== [end of ").text(kLogName).text("] =====\r\n");
    report.flush();
    fsync(fd);
    close(fd);
    return true;
}

void startHelper()
{
    if (!g_setup.helperPath[0])
        return;
    // The parent goes on at once without waiting, and a failed fork, -1, returns the same way.
    const pid_t child = fork();
    if (child != 0)
        return;
    char* const arguments[] = {g_setup.helperPath, g_setup.programPath, nullptr};
    execve(g_setup.helperPath, arguments, environ);
    // Reached only when execve fails; _exit ends the child without running the exit handlers
    // copied from the parent.
    _exit(127);
}

void endWithDefaultAction(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The signal is blocked while its handler runs, so the raised one stays pending and ends the
    // process when crashHandler returns. The default action must be in place by then.
    sigaction(signal, &action, nullptr);
    raise(signal);
}

// A fault on another thread while the report is written waits for it, so
// the report is written once and whole.
void crashHandler(int signal, siginfo_t* info, void* context)
{
    // The exchange lets exactly one thread see 0 and write the report, even when two fault at
    // once. A later one waits up to 300 * 100 ms, about 30 seconds, for the state to become 2.
    if (__atomic_exchange_n(&g_state, 1, __ATOMIC_SEQ_CST) != 0) {
        for (int i = 0; i < 300 && g_state != 2; ++i) {
            const timespec pause {0, 100 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        endWithDefaultAction(signal);
        return;
    }
    const bool written = writeReport(signal, info, static_cast<const ucontext_t*>(context));
    if (written && !isTraced())
        startHelper();
    // Releases the waiting threads only after the helper was started, since the first one to go on
    // ends the process.
    g_state = 2;
    endWithDefaultAction(signal);
}

// Asked for at installation because Qt's date code cannot run in the handler; a later change of
// the offset, as for summer time, does not show in the report.
long utcOffsetSeconds()
{
    return long(QDateTime::currentDateTime().offsetFromUtc());
}

} // namespace

// The order matters: g_setup and the alternate stack must be ready before the first sigaction
// call, as a fault may run crashHandler right after it.
void installCrashHandler(const QString& helperPath, const QString& versionText)
{
    Setup& setup = g_setup;
    const QString program = QCoreApplication::applicationFilePath();
    if (!program.isEmpty())
        copyText(setup.programPath, sizeof(setup.programPath), program.toUtf8());
    copyText(setup.baseName, sizeof(setup.baseName), QFileInfo(program).completeBaseName().toUtf8());
    copyText(setup.logPath, sizeof(setup.logPath), QDir(QDir::tempPath()).filePath(QLatin1String(kLogName)).toUtf8());
    copyText(setup.helperPath, sizeof(setup.helperPath), helperPath.toUtf8());
    copyText(setup.version, sizeof(setup.version), versionText.toUtf8());
    if (const passwd* user = getpwuid(getuid()))
        copyText(setup.userName, sizeof(setup.userName), QByteArray(user->pw_name));
    utsname system {};
    if (uname(&system) == 0) {
        copyText(setup.osName, sizeof(setup.osName), QByteArray(system.sysname));
        copyText(setup.osRelease, sizeof(setup.osRelease), QByteArray(system.release));
    }
    setup.processors = sysconf(_SC_NPROCESSORS_ONLN);
    setup.utcOffsetSeconds = utcOffsetSeconds();
    int fds[2];
    // The test keeps a second call from opening another pair. O_CLOEXEC keeps the pipe out of the
    // helper, O_NONBLOCK keeps the handler from hanging on it.
    if (setup.pipeRead < 0 && pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        setup.pipeRead = fds[0];
        setup.pipeWrite = fds[1];
    }

    stack_t alternate {};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof(g_alternateStack);
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_sigaction = crashHandler;
    // SA_SIGINFO passes the fault address and the registers; SA_ONSTACK makes the handler run on
    // the alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace Win
