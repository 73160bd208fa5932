/*
 * Builds a minimal Debian package in memory: an ar archive of debian-binary, a gzipped control
 * tarball holding only a control file, and a gzipped data tarball holding only its root directory.
 * tarEntry and tarEnd make ustar records, gzip compresses each tarball in one pass, and arMember
 * wraps each part; the members must stay in this order for dpkg to read the package.
 */
#include "debpackage.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace appserver {
namespace {

// A fixed time stamp: the same version is the same file.
constexpr qint64 kStamp = 1765584000; // 2025-12-13

QByteArray octal(qint64 value, int width)
{
    // The width includes the trailing NUL: octal(0644, 8) gives 0000644 followed by NUL.
    return QByteArray::number(value, 8).rightJustified(width - 1, '0') + '\0';
}

// One ustar entry: a directory, or a file with its bytes.
QByteArray tarEntry(const QByteArray& name, const QByteArray& bytes, bool directory)
{
    // Fields sit at the fixed ustar offsets: name 0, mode 100, size 124, time 136, checksum 148,
    // type 156, magic 257.
    QByteArray header(512, '\0');
    auto put = [&](int at, const QByteArray& field) { std::memcpy(header.data() + at, field.constData(), size_t(field.size())); };
    put(0, name);
    put(100, octal(directory ? 0755 : 0644, 8));
    put(108, octal(0, 8));
    put(116, octal(0, 8));
    put(124, octal(directory ? 0 : bytes.size(), 12));
    put(136, octal(kStamp, 12));
    header[156] = directory ? '5' : '0';
    put(257, QByteArray("ustar\0" "00", 8));
    put(265, "root");
    put(297, "root");
    // The checksum is summed with its own field counted as eight spaces, then written as six octal
    // digits, a NUL and a space.
    std::memset(header.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (char c : header)
        sum += static_cast<unsigned char>(c);
    put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0' + ' ');
    QByteArray entry = header + bytes;
    // Pads the body to whole 512-byte blocks: 700 bytes get 324 zeros, an empty body none.
    entry.append((512 - bytes.size() % 512) % 512, '\0');
    return entry;
}

QByteArray tarEnd()
{
    // Two zero blocks mark the end of the archive.
    return QByteArray(1024, '\0');
}

QByteArray gzip(const QByteArray& data)
{
    z_stream z{};
    // 15 + 16 asks zlib for a gzip header and trailer; deflateBound sizes the buffer for the worst
    // case, so one Z_FINISH call must reach Z_STREAM_END.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot compress");
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("cannot compress");
    return out;
}

QByteArray arMember(const QByteArray& name, const QByteArray& bytes)
{
    // The header is 60 bytes of space-padded fields ending in a backquote and newline; the size
    // field counts the data without the newline added for odd sizes.
    QByteArray header = name.leftJustified(16, ' ') + QByteArray::number(kStamp).leftJustified(12, ' ') +
                        QByteArray("0").leftJustified(6, ' ') + QByteArray("0").leftJustified(6, ' ') +
                        QByteArray("100644").leftJustified(8, ' ') +
                        QByteArray::number(bytes.size()).leftJustified(10, ' ') + "`\n";
    QByteArray member = header + bytes;
    if (bytes.size() % 2)
        member += '\n';
    return member;
}

} // namespace

QByteArray DemoDebianPackage(int version)
{
    const QByteArray control = "Package: velkora\n"
                               "Version: " + QByteArray::number(version) + "\n"
                               "Architecture: amd64\n"
                               "Maintainer: Velkora B2B <b2b@velkora.com.tr>\n"
                               "Description: Velkora B2B ordering client (the reference server's update)\n"
                               " The version the reference server offers its clients; it holds no files.\n";
    const QByteArray controlTar = tarEntry("./", {}, true) + tarEntry("./control", control, false) + tarEnd();
    const QByteArray dataTar = tarEntry("./", {}, true) + tarEnd();
    return "!<arch>\n" + arMember("debian-binary", "2.0\n") + arMember("control.tar.gz", gzip(controlTar)) +
           arMember("data.tar.gz", gzip(dataTar));
}

} // namespace appserver
