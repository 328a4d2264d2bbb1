#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <memory>

class QPainter;
class QSvgRenderer;

namespace quillane {

// An SVG picture drawn unscaled (one SVG unit = one logical pixel). Qt's SVG
// renderer turns text into outlines, so a printed page would carry no text;
// the picture's top-level <text> elements are therefore drawn by the painter
// as real text, and the rest of the picture by the SVG renderer.
class SvgArtwork {
public:
    // One parsed picture per resource, shared by everything that shows it
    // and freed with the last of them.
    static std::shared_ptr<const SvgArtwork> shared(const QString &resource);

    explicit SvgArtwork(const QByteArray &svg);
    ~SvgArtwork();

    bool isValid() const;
    QSizeF size() const;
    void paint(QPainter *painter) const;

private:
    struct Label {
        QString text;
        QFont font;
        qreal x = 0;
        qreal y = 0;
        Qt::Alignment anchor = Qt::AlignLeft;
        QTransform transform;
    };

    std::unique_ptr<QSvgRenderer> m_renderer;
    QList<Label> m_labels;
};

} // namespace quillane
