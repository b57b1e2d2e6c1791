/*
 * Undoes the PAY by square encoding step by step so that tests can compare the plain text. The
 * characters become bytes: two of header, two of length, then a raw LZMA stream, which unpacks to
 * a four-byte CRC and the UTF-8 text. Malformed input gives nullopt, while a wrong checksum is
 * only flagged in the result.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <lzma.h>

#include <optional>

// Reading the PAY by square text back, the way a banking app does, to check what was written.
namespace PaymentQRTestSupport {

// Each character carries five bits, highest first: "04" is 00000 00100, which gives the byte 0x01
// and two spare bits that are dropped. Lowercase letters are refused.
inline std::optional<QByteArray> fromBase32hex(const QString &text)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUV");
    QByteArray bytes;
    unsigned buffer = 0;
    int bits = 0;
    for (const QChar c : text) {
        const qsizetype value = alphabet.indexOf(c);
        if (value < 0)
            return std::nullopt;
        buffer = (buffer << 5) | unsigned(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

// Raw LZMA1 with the format's parameters: `size` bytes out, an end marker after them or not;
// with no size (-1), up to the end marker.
inline std::optional<QByteArray> decompressed(const QByteArray &compressed, qsizetype size)
{
    const bool untilEndMarker = size < 0;
    lzma_options_lzma options {};
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT))
        return std::nullopt;
    // A raw stream has no header to state these values, so they must match the writer's.
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.dict_size = 128 * 1024;
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    options.ext_size_low = untilEndMarker ? UINT32_MAX : uint32_t(size);
    options.ext_size_high = untilEndMarker ? UINT32_MAX : 0;
    const lzma_filter filters[]
        = {{untilEndMarker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&stream, filters) != LZMA_OK)
        return std::nullopt;
    // Without a known size the output is capped at 65536 bytes; longer data never reaches the end
    // of the stream and gives nullopt.
    QByteArray output(untilEndMarker ? 0x10000 : size, '\0');
    stream.next_in = reinterpret_cast<const uint8_t *>(compressed.constData());
    stream.avail_in = size_t(compressed.size());
    stream.next_out = reinterpret_cast<uint8_t *>(output.data());
    stream.avail_out = size_t(output.size());
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    const size_t written = stream.total_out;
    lzma_end(&stream);
    if (result != LZMA_STREAM_END || (!untilEndMarker && written != size_t(size)))
        return std::nullopt;
    output.truncate(qsizetype(written));
    return output;
}

struct Decoded
{
    unsigned char header[2];
    quint32 crc;
    bool crcMatches;
    QString serialized;
};

// `readLength` false skips the length field and reads to the end marker.
inline std::optional<Decoded> decodePayBySquare(const QString &text, bool readLength = true)
{
    const std::optional<QByteArray> bytes = fromBase32hex(text);
    if (!bytes || bytes->size() < 4)
        return std::nullopt;
    // Low byte first: 0x2C, 0x01 is 44 + 256 = 300. The uchar casts keep bytes from 0x80 up from
    // turning negative.
    const qsizetype length = qsizetype(uchar(bytes->at(2))) | (qsizetype(uchar(bytes->at(3))) << 8);
    const std::optional<QByteArray> data = decompressed(bytes->mid(4), readLength ? length : -1);
    if (!data || data->size() < 4)
        return std::nullopt;
    Decoded decoded;
    decoded.header[0] = uchar(bytes->at(0));
    decoded.header[1] = uchar(bytes->at(1));
    decoded.crc = 0;
    for (int i = 0; i < 4; ++i)
        decoded.crc |= quint32(uchar(data->at(i))) << (8 * i);
    // The checksum covers only the text after its own four bytes.
    const QByteArray body = data->mid(4);
    decoded.crcMatches
        = lzma_crc32(reinterpret_cast<const uint8_t *>(body.constData()), size_t(body.size()), 0) == decoded.crc;
    decoded.serialized = QString::fromUtf8(body);
    return decoded;
}

} // namespace PaymentQRTestSupport
