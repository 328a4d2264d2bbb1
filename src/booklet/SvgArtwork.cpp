/*
 * Loads SVG pictures once per resource and draws them so that text stays text. The constructor
 * reads the root's direct <text> children into labels holding position, font, anchor and
 * transform, and gives the SVG renderer a copy from which a pattern strips <text> elements that
 * begin a line. paint draws the renderer's output at its default size, then each label over it
 * with the painter. shared() keeps only weak references, so a picture lives as long as some caller
 * holds it.
 */
#include "booklet/SvgArtwork.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace quillane {
namespace {

// "translate(12 22) rotate(-90) scale(0.9 1)", applied left to right as SVG does.
QTransform parseTransform(const QString &text)
{
    QTransform transform;
    static const QRegularExpression step(QStringLiteral(R"((\w+)\s*\(([^)]*)\))"));
    for (auto it = step.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QList<qreal> args;
        for (const QString &part :
            m.captured(2).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
            args << part.toDouble();
        // Arguments are split on spaces or commas; a missing second argument follows SVG:
        // translate(5) moves only x and scale(2) scales both axes by 2. Any other function, such
        // as matrix or skewX, is skipped.
        const QString kind = m.captured(1);
        if (kind == QLatin1String("translate") && !args.isEmpty())
            transform.translate(args[0], args.value(1, 0));
        else if (kind == QLatin1String("scale") && !args.isEmpty())
            transform.scale(args[0], args.value(1, args[0]));
        else if (kind == QLatin1String("rotate") && !args.isEmpty())
            transform.rotate(args[0]);
    }
    return transform;
}

// Takes the top-level <text> elements out of the document.
QByteArray withoutTopLevelText(const QByteArray &svg)
{
    // Matches only a <text> that starts a new line and holds character data alone; one with nested
    // markup stays in the document for the renderer.
    static const QRegularExpression text(QStringLiteral(R"(\n<text [^>]*>[^<]*</text>)"));
    return QString::fromUtf8(svg).remove(text).toUtf8();
}

} // namespace

std::shared_ptr<const SvgArtwork> SvgArtwork::shared(const QString &resource)
{
    // The table only finds a picture still in use; it owns none.
    static QHash<QString, std::weak_ptr<const SvgArtwork>> pictures;
    // An expired entry is reloaded in place; a resource that fails to open gives an artwork built
    // from empty data.
    std::weak_ptr<const SvgArtwork> &entry = pictures[resource];
    std::shared_ptr<const SvgArtwork> picture = entry.lock();
    if (!picture) {
        QFile file(resource);
        picture = std::make_shared<const SvgArtwork>(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        entry = picture;
    }
    return picture;
}

SvgArtwork::SvgArtwork(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    // depth counts the open elements, the root being 1, so depth 2 picks out the root's direct
    // children.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            --depth;
        if (!reader.isStartElement())
            continue;
        ++depth;
        if (depth != 2 || reader.name() != QLatin1String("text"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        Label label;
        label.x = a.value(QLatin1String("x")).toDouble();
        label.y = a.value(QLatin1String("y")).toDouble();
        label.font = QFont(a.value(QLatin1String("font-family")).toString());
        // Sizes are rounded to whole pixels, e.g. font-size 13.6 becomes 14; anchors other than
        // middle and end fall back to left.
        label.font.setPixelSize(qRound(a.value(QLatin1String("font-size")).toDouble()));
        const auto anchor = a.value(QLatin1String("text-anchor"));
        label.anchor = anchor == QLatin1String("middle") ? Qt::AlignHCenter
            : anchor == QLatin1String("end")             ? Qt::AlignRight
                                                         : Qt::AlignLeft;
        label.transform = parseTransform(a.value(QLatin1String("transform")).toString());
        label.text = reader.readElementText();
        --depth; // readElementText consumed the end element
        m_labels.append(label);
    }
    m_renderer = std::make_unique<QSvgRenderer>(withoutTopLevelText(svg));
}

SvgArtwork::~SvgArtwork() = default;

bool SvgArtwork::isValid() const
{
    return m_renderer->isValid();
}

QSizeF SvgArtwork::size() const
{
    return m_renderer->defaultSize();
}

void SvgArtwork::paint(QPainter *painter) const
{
    // Drawing into the default size at the origin makes one SVG unit one pixel of the painter's
    // current coordinates.
    m_renderer->render(painter, QRectF(QPointF(0, 0), size()));
    painter->save();
    painter->setPen(Qt::black);
    const QTransform base = painter->worldTransform();
    for (const Label &label : m_labels) {
        // The label's own transform is applied first, then whatever transform the painter already
        // had, such as PictureBox's inset.
        painter->setWorldTransform(label.transform * base);
        painter->setFont(label.font);
        qreal x = label.x;
        const qreal width = QFontMetricsF(label.font).horizontalAdvance(label.text);
        // Anchors shift x by the text's advance: a middle-anchored label 40 pixels wide at x 100
        // starts at 80, while y stays the baseline.
        if (label.anchor == Qt::AlignHCenter)
            x -= width / 2;
        else if (label.anchor == Qt::AlignRight)
            x -= width;
        painter->drawText(QPointF(x, label.y), label.text);
    }
    painter->restore();
}

} // namespace quillane
