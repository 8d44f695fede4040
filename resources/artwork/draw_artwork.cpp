// Draws lintava's own artwork: the mode page's picture buttons (1110-1115,
// 64 x 64, magenta where the page shows through), the frame's picture (1116),
// the program icon (1310, and in the desktop's sizes in icons/sizes/) and the
// progress animations (1010-1012, strips of square frames). Run it to
// regenerate the PNGs in resources/:
//   lintava-draw-artwork <resources folder>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

// Colour the mode page treats as see-through; KeyToMagenta paints every mostly transparent button
// pixel with it.
const QColor kMagenta(255, 0, 255);
const QColor kInk(40, 52, 74);
const QColor kPaper(250, 248, 240);
const QColor kAccent(38, 110, 196);
const QColor kWarm(222, 110, 40);

// An opaque RGB32 image of one colour; the frame picture and the animation strips start from it,
// as they have no see-through parts.
QImage Canvas(int w, int h, const QColor& fill) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// A page with text lines; `lines` of them.
void Page(QPainter& p, QRectF r, int lines, const QColor& lineColour = QColor(120, 130, 150)) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    QPainterPath path;
    // The dog-ear is 28 percent of the width, so a 24-wide page is cut 6.72 px from its top right
    // corner.
    const qreal fold = r.width() * 0.28;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(lineColour, 2));
    // Text lines share the height left below the fold less 6 px: a 24 x 30 page with 4 lines steps
    // (30 - 6.72 - 6) / 4 = 4.32, and max keeps a zero count from dividing by zero.
    const qreal step = (r.height() - fold - 6) / std::max(1, lines);
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + fold + 4 + i * step;
        // Every third line stops a quarter of the width short, like the end of a paragraph.
        const qreal right = r.right() - 5 - ((i % 3 == 2) ? r.width() * 0.25 : 0);
        p.drawLine(QPointF(r.left() + 5, y), QPointF(right, y));
    }
}

// Draws a book lying flat: a rounded cover, a paper strip along its right edge for the page block,
// and a paper-coloured band at 30 percent of its height.
void Book(QPainter& p, QRectF r, const QColor& cover) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(cover);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.right() - 4, r.top() + 3, 3, r.height() - 6));
    p.setPen(QPen(kPaper, 2));
    p.drawLine(QPointF(r.left() + 4, r.top() + r.height() * 0.3),
               QPointF(r.right() - 8, r.top() + r.height() * 0.3));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // The head's back corners lie 9 px behind the tip, on directions 0.6 radian either side of the
    // shaft, so the head follows the shaft at any angle.
    const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF a = to - QPointF(std::cos(angle - 0.6) * 9, std::sin(angle - 0.6) * 9);
    const QPointF b = to - QPointF(std::cos(angle + 0.6) * 9, std::sin(angle + 0.6) * 9);
    p.setBrush(colour);
    p.setPen(QPen(colour, 1));
    p.drawPolygon(QPolygonF({to, a, b}));
}

void Flame(QPainter& p, QPointF base, qreal size, qreal sway) {
    QPainterPath outer;
    outer.moveTo(base);
    // Two cubic curves run from the base up to the tip at (sway, -1.2 size) and back; sway shifts
    // the tip and inner control points sideways, which the animation uses to make it flicker.
    outer.cubicTo(base + QPointF(-size * 0.6, -size * 0.2), base + QPointF(-size * 0.3 + sway, -size * 0.8),
                  base + QPointF(sway, -size * 1.2));
    outer.cubicTo(base + QPointF(size * 0.35 + sway, -size * 0.8), base + QPointF(size * 0.6, -size * 0.2),
                  base);
    QLinearGradient g(base, base + QPointF(0, -size * 1.2));
    g.setColorAt(0, QColor(230, 60, 20));
    g.setColorAt(1, QColor(255, 200, 40));
    p.setPen(QPen(QColor(170, 40, 10), 1.2));
    p.setBrush(g);
    p.drawPath(outer);
}

// Hard edges against magenta, so no pink fringe shows on the page.
QImage KeyToMagenta(const QImage& drawn) {
    // Copies to an opaque image: a pixel at least half opaque keeps its colour at full strength
    // and any other becomes magenta, so no blended pink edge remains.
    QImage out(drawn.size(), QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            out.setPixelColor(x, y, c.alpha() >= 128 ? QColor(c.red(), c.green(), c.blue()) : kMagenta);
        }
    return out;
}

QImage Button(int which) {
    // Starts fully transparent so KeyToMagenta can tell untouched pixels from drawn ones; an id
    // outside 1110-1115 gives a plain magenta square.
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case 1110: // batch: a pile of books and a project page
        Book(p, QRectF(6, 40, 40, 12), QColor(70, 120, 190));
        Book(p, QRectF(9, 28, 38, 12), QColor(200, 90, 60));
        Book(p, QRectF(5, 16, 40, 12), QColor(80, 160, 100));
        Page(p, QRectF(36, 6, 24, 30), 4);
        break;
    case 1111: // burn a text file into a book
        Book(p, QRectF(6, 24, 34, 34), QColor(70, 120, 190));
        Page(p, QRectF(32, 4, 24, 30), 4);
        Flame(p, QPointF(46, 58), 20, 2);
        break;
    case 1112: // decoder: a book turned into page images
        Book(p, QRectF(4, 10, 26, 36), QColor(120, 80, 160));
        Arrow(p, QPointF(30, 30), QPointF(44, 30), kAccent);
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(200, 225, 250));
        p.drawRect(QRectF(40, 36, 20, 24));
        p.setBrush(QColor(90, 160, 90));
        p.drawPolygon(QPolygonF({QPointF(42, 58), QPointF(50, 46), QPointF(58, 58)}));
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(QPointF(54, 42), 3, 3);
        break;
    case 1113: // extract: text coming out of a book
        Book(p, QRectF(4, 22, 30, 36), QColor(70, 120, 190));
        Arrow(p, QPointF(24, 30), QPointF(38, 16), kWarm);
        Page(p, QRectF(36, 4, 24, 32), 4, kAccent);
        break;
    case 1114: // manual: a page and a pencil
        Page(p, QRectF(8, 6, 36, 50), 6);
        // The pencil is drawn about its own origin, then moved to (46, 36) and turned 40 degrees;
        // save and restore keep that transform off any later drawing.
        p.save();
        p.translate(46, 36);
        p.rotate(40);
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(250, 200, 60));
        p.drawRect(QRectF(-4, -22, 8, 30));
        p.setBrush(QColor(240, 210, 170));
        p.drawPolygon(QPolygonF({QPointF(-4, 8), QPointF(4, 8), QPointF(0, 16)}));
        p.setBrush(QColor(230, 120, 140));
        p.drawRect(QRectF(-4, -26, 8, 4));
        p.restore();
        break;
    case 1115: // remove: a page struck out
        Page(p, QRectF(10, 6, 36, 50), 6);
        p.setPen(QPen(QColor(200, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(34, 34), QPointF(56, 56));
        p.drawLine(QPointF(56, 34), QPointF(34, 56));
        break;
    default:
        break;
    }
    // The painter is ended before KeyToMagenta reads the pixels.
    p.end();
    return KeyToMagenta(image);
}

QImage FramePicture() {
    const int w = 120, h = 250;
    // Filled white and then wholly covered by the sky gradient, so only the gradient shows.
    QImage image = Canvas(w, h, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(34, 74, 130));
    sky.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(image.rect(), sky);
    // An open book whose right page carries a text layer.
    const QRectF left(12, 120, 48, 70), right(60, 120, 48, 70);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(left);
    p.drawRect(right);
    p.setPen(QPen(QColor(150, 150, 150), 2));
    for (int i = 0; i < 7; ++i) p.drawLine(QPointF(17, 130 + i * 8), QPointF(55, 130 + i * 8));
    p.setPen(QPen(QColor(255, 170, 60), 2));
    // The right page's lines are orange, for the text layer, with every odd one 8 px shorter.
    for (int i = 0; i < 7; ++i) p.drawLine(QPointF(65, 130 + i * 8), QPointF(103 - (i % 2) * 8, 130 + i * 8));
    Arrow(p, QPointF(60, 96), QPointF(84, 116), QColor(255, 200, 80));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 20, w, 40), Qt::AlignCenter, QStringLiteral("Lintava"));
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRectF(0, 56, w, 30), Qt::AlignCenter, QStringLiteral("OCR \u2192 DjVu"));
    // The words under the book are a text of the frame, drawn over the picture
    // in the language in force (the frame template's PictureLabel).
    return image;
}

// Drawn on a 64 x 64 grid and scaled to `size`; icons/lintava.svg draws the same.
QImage Icon(int size = 64) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate is on the 64 grid; a 16 px icon scales by 0.25, so the 60-wide background
    // becomes 15 px.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(34, 74, 130));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    Page(p, QRectF(14, 8, 36, 48), 5, QColor(255, 170, 60));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(kAccent);
    p.drawText(QRectF(14, 30, 36, 26), Qt::AlignCenter, QStringLiteral("L"));
    return image;
}

// Eight frames: 1010 a burning book, 1011 pages flying out, 1012 a spinning wheel.
QImage Animation(int which) {
    // The strip is eight 48 px squares side by side, 384 x 48.
    const int side = 48, frames = 8;
    QImage strip = Canvas(side * frames, side, QColor(240, 240, 240));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < frames; ++f) {
        p.save();
        // Each frame is moved to its square and clipped to it, so a moving page cannot spill into
        // the next frame.
        p.translate(f * side, 0);
        p.setClipRect(0, 0, side, side);
        // One full cycle over the eight frames: frame 2 has phase pi/2.
        const qreal phase = f * 2 * M_PI / frames;
        if (which == 1010) {
            Book(p, QRectF(6, 26, 36, 18), QColor(70, 120, 190));
            // The flame's size swings between 13 and 19 and its sway runs at twice that rate; at
            // frame 2 the size is 19 and the sway 0.
            Flame(p, QPointF(24, 28), 16 + 3 * std::sin(phase), 3 * std::sin(phase * 2));
        } else if (which == 1011) {
            Book(p, QRectF(4, 14, 20, 28), QColor(120, 80, 160));
            // The page moves 2.5 right and 1.5 up per frame; by frame 7 it starts at x 39.5 and
            // its right part is clipped at 48.
            const qreal x = 22 + f * 2.5;
            Page(p, QRectF(x, 22 - f * 1.5, 14, 18), 2);
        } else {
            p.translate(24, 24);
            for (int i = 0; i < 8; ++i) {
                // Spoke i gets shade 60 + ((i + f) % 8) * 22, from 60 to 214, so the brightest
                // spoke moves on by one spoke each frame.
                const int shade = 60 + ((i + f) % 8) * 22;
                p.setPen(
                    QPen(QColor(shade, shade, std::min(255, shade + 40)), 4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(0, -9), QPointF(0, -18));
                // Eight turns of 45 degrees bring the painter back round; restore then undoes the
                // move to the centre.
                p.rotate(45);
            }
        }
        p.restore();
    }
    return strip;
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path)) return true;
    // A failed write is reported and returns false, and main goes on with the rest.
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // A QGuiApplication must exist before fonts and text can be drawn into the images.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lintava-draw-artwork <resources folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (int id = 1110; id <= 1115; ++id)
        ok &= Save(Button(id).convertToFormat(QImage::Format_RGB888),
                   dir + QStringLiteral("/bitmaps/%1.png").arg(id));
    ok &= Save(FramePicture().convertToFormat(QImage::Format_RGB888),
               dir + QStringLiteral("/bitmaps/1116.png"));
    ok &= Save(Icon(), dir + QStringLiteral("/icons/1310.png"));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= Save(Icon(size), dir + QStringLiteral("/icons/sizes/%1.png").arg(size));
    for (int id = 1010; id <= 1012; ++id)
        ok &= Save(Animation(id).convertToFormat(QImage::Format_RGB888),
                   dir + QStringLiteral("/animations/%1.png").arg(id));
    // ok gathers each Save with &=, so every file is tried and any failure gives exit code 1; bad
    // usage gives 2.
    return ok ? 0 : 1;
}
