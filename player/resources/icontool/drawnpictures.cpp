/*
 * Draws small pictures in memory and encodes images as GIF byte by byte. drawPicture picks a
 * drawing function by name and returns its frames, which the caller saves itself or hands to a GIF
 * writer. Both writers take the same path: pixels become table indexes, gifHeader starts the byte
 * array, putFrame appends each image, and writeGifFile adds the end mark and saves. The table
 * width given to gifHeader and putFrame must agree, 4 bits for an animation and 8 for a single
 * picture.
 */
#include "drawnpictures.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QRectF>
#include <QtMath>

namespace {

// Both the frames and the spokes, so the bright spoke is back at its start when the animation
// loops. Above 14 the brightness in busyFrames, 40 + age * 16, would pass 255.
const int kBusyFrames = 12;

QImage background(int size)
{
    // The pixels start uninitialised; no fill is needed here because the gradient covers the whole
    // square.
    QImage image(size, size, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, QColor(0x5a, 0x5a, 0x5a));
    gradient.setColorAt(0.5, QColor(0x3c, 0x3c, 0x3c));
    gradient.setColorAt(1, QColor(0x24, 0x24, 0x24));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// A grey record on a light square.
QImage noCover(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor(0xe8, 0xe8, 0xe8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    painter.setPen(Qt::NoPen);
    // The discs are painted from large to small, each over the last; the smallest has the colour
    // of the square and so looks like a hole.
    painter.setBrush(QColor(0x70, 0x70, 0x70));
    painter.drawEllipse(centre, size * 0.4, size * 0.4);
    painter.setBrush(QColor(0xb0, 0xb0, 0xb0));
    painter.drawEllipse(centre, size * 0.14, size * 0.14);
    painter.setBrush(QColor(0xe8, 0xe8, 0xe8));
    painter.drawEllipse(centre, size * 0.03, size * 0.03);
    return image;
}

// Equalizer sliders, all at rest and greyed: the equalizer is off.
QImage equalizerOff(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int sliders = 4;
    const qreal step = size / qreal(sliders);
    for (int slider = 0; slider < sliders; ++slider) {
        // The half step centres each slider in its column: at size 16 the step is 4 and the lines
        // stand at 2, 6, 10 and 14.
        const qreal x = step * (slider + 0.5);
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), size / 16.0));
        painter.drawLine(QPointF(x, size * 0.1), QPointF(x, size * 0.9));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x60, 0x60, 0x60));
        painter.drawRect(QRectF(x - step * 0.35, size * 0.42, step * 0.7, size * 0.16));
    }
    return image;
}

// A white triangle pointing down, for the dark list headers.
QImage menuSymbol(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF corners[] = {{0, size * 0.25}, {qreal(size), size * 0.25}, {size / 2.0, size * 0.8}};
    painter.drawPolygon(corners, 3);
    return image;
}

// Twelve spokes, the bright one a step further in each frame.
QList<QImage> busyFrames(int size)
{
    QList<QImage> frames;
    for (int frame = 0; frame < kBusyFrames; ++frame) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(size / 2.0, size / 2.0);
        for (int spoke = 0; spoke < kBusyFrames; ++spoke) {
            // Adding kBusyFrames keeps the remainder from going negative. The spoke equal to the
            // frame has age 0 and is darkest (40); the next one clockwise has age 11 and is
            // brightest (216).
            const int age = (frame - spoke + kBusyFrames) % kBusyFrames;
            painter.setPen(QPen(QColor::fromHsv(0, 0, 40 + age * 16), size / 10.0, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -size * 0.22), QPointF(0, -size * 0.42));
            // The rotation adds up, so the same upright line is drawn 30 degrees further for each
            // spoke.
            painter.rotate(360.0 / kBusyFrames);
        }
        frames.append(image);
    }
    return frames;
}

// GIF stores 16-bit numbers low byte first: 300 becomes 0x2c 0x01. Higher bits are dropped, so a
// value must lie in 0 to 65535.
void putWord(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Index 0 is transparent, 1 to 15 are greys from black to white.
QByteArray indexedPixels(const QImage& frame)
{
    const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            // Alpha below 128 counts as transparent. Otherwise grey 0 gives 1, 128 gives 8 and 255
            // gives 15, matching the table that writeAnimatedGif builds.
            pixels.append(char(qAlpha(rgb) < 128 ? 0 : 1 + qGray(rgb) * 14 / 255));
        }
    }
    return pixels;
}

// LZW data that never lets the code table grow past the first code width:
// every pixel is a literal and a clear code comes before the table would
// need wider codes.
QByteArray lzwLiterals(const QByteArray& pixels, int minimumCodeSize)
{
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    const int codeBits = minimumCodeSize + 1;
    // A reader adds a table entry for each literal after the first. With a code size of 4, a clear
    // after 12 literals leaves the last entry at 28, short of the 32 that would force 6-bit codes.
    const int literalsPerClear = (1 << codeBits) - clearCode - 4;
    QByteArray bytes;
    quint32 buffer = 0;
    int bufferBits = 0;
    const auto emitCode = [&](int code) {
        // Codes are packed from the low bit up. With 5-bit codes, clear (16) and then pixel 1 make
        // 16 + 32 = 48, so the byte 0x30 goes out and two bits wait.
        buffer |= quint32(code) << bufferBits;
        bufferBits += codeBits;
        while (bufferBits >= 8) {
            bytes.append(char(buffer & 0xff));
            buffer >>= 8;
            bufferBits -= 8;
        }
    };
    for (int i = 0; i < pixels.size(); ++i) {
        // This also holds for the first pixel, so data with pixels opens with a clear code.
        if (i % literalsPerClear == 0)
            emitCode(clearCode);
        emitCode(uchar(pixels.at(i)));
    }
    emitCode(endCode);
    if (bufferBits > 0)
        bytes.append(char(buffer & 0xff));
    return bytes;
}

// A block's length must fit one byte, so 600 bytes go out as 255, 255 and 90. The closing zero
// length ends the data, and is all that is written when there is none.
void putSubBlocks(QByteArray& out, const QByteArray& data)
{
    for (int offset = 0; offset < data.size(); offset += 255) {
        const QByteArray block = data.mid(offset, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
}

} // namespace

// Still pictures come as a list of one frame, so callers treat them like the animation.
QList<QImage> drawPicture(const QString& name, int size)
{
    if (name == QLatin1String("background"))
        return {background(size)};
    if (name == QLatin1String("nocover"))
        return {noCover(size)};
    if (name == QLatin1String("equalizeroff"))
        return {equalizerOff(size)};
    if (name == QLatin1String("busy"))
        return busyFrames(size);
    if (name == QLatin1String("menusymbol"))
        return {menuSymbol(size)};
    return {};
}

namespace {

// The screen of a GIF with a global table of 2^tableBits colours.
QByteArray gifHeader(const QSize& size, int tableBits, const QVector<QRgb>& colours)
{
    QByteArray out("GIF89a");
    putWord(out, size.width());
    putWord(out, size.height());
    // The global table, no background, no aspect ratio.
    out.append(char(0xf0 | (tableBits - 1))).append(char(0)).append(char(0));
    for (int i = 0; i < (1 << tableBits); ++i) {
        // value() gives 0 past the end of the list, so a short list is padded with black and the
        // table has the full length the header promises.
        const QRgb colour = colours.value(i);
        out.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
    }
    return out;
}

// One frame of table indexes; disposal 2 restores the background after it.
void putFrame(QByteArray& out, const QSize& size, int delayCentiseconds, int transparentIndex, int tableBits,
              const QByteArray& pixels)
{
    out.append("\x21\xf9\x04", 3);
    // 0x08 is disposal 2, without which earlier frames would show through transparent pixels; the
    // added 1 says that the transparent index below counts. A negative index means no
    // transparency.
    out.append(char(transparentIndex < 0 ? 0x08 : 0x09));
    putWord(out, delayCentiseconds);
    out.append(char(qMax(0, transparentIndex))).append(char(0));
    out.append(char(0x2c));
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, size.width());
    putWord(out, size.height());
    out.append(char(0));
    const int minimumCodeSize = qMax(2, tableBits);
    out.append(char(minimumCodeSize));
    putSubBlocks(out, lzwLiterals(pixels, minimumCodeSize));
}

// The array is taken by value, so the end mark is added to this function's own copy. A file that
// cannot be opened or a short write gives false.
bool writeGifFile(const QString& path, QByteArray out)
{
    out.append(char(0x3b));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

} // namespace

bool writeAnimatedGif(const QString& path, const QList<QImage>& frames, int delayCentiseconds)
{
    if (frames.isEmpty())
        return false;
    const QSize size = frames.first().size();
    QVector<QRgb> greys;
    // Entry i from 1 up is (i - 1) * 255 / 14, so 8 gives 127 and 15 gives 255. Entry 0 is never
    // seen, as putFrame gets it as the transparent index.
    for (int i = 0; i < 16; ++i)
        greys << (i == 0 ? qRgb(0, 0, 0) : qRgb((i - 1) * 255 / 14, (i - 1) * 255 / 14, (i - 1) * 255 / 14));
    QByteArray out = gifHeader(size, 4, greys);
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
    // A repeat count of 0 means loop without end.
    putWord(out, 0);
    out.append(char(0));
    for (const QImage& frame : frames)
        putFrame(out, size, delayCentiseconds, 0, 4, indexedPixels(frame));
    return writeGifFile(path, out);
}

// Pixels mostly transparent become the one transparent colour; the others
// are reduced to 255 colours.
bool writeGif(const QString& path, const QImage& picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb clear = qRgba(0, 0, 0, 0);
    bool anyClear = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            anyClear = anyClear || qAlpha(rgb) < 128;
            // Alpha is forced to 0 or 255 before the colours are reduced, so all the clear pixels
            // share one value and need only one table entry.
            image.setPixel(x, y, qAlpha(rgb) < 128 ? clear : (rgb | 0xff000000));
        }
    }
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QVector<QRgb> colours = indexed.colorTable();
    QByteArray pixels;
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x)
            pixels.append(char(indexed.pixelIndex(x, y)));
    }
    QByteArray out = gifHeader(indexed.size(), 8, colours);
    // The place of the clear colour is known only after the conversion, so it is looked up. A
    // picture without clear pixels passes -1 and stays opaque.
    putFrame(out, indexed.size(), 0, anyClear ? colours.indexOf(clear) : -1, 8, pixels);
    return writeGifFile(path, out);
}
