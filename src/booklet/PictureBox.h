#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

namespace quillane {

class SvgArtwork;

// A box that shows a picture unscaled, one picture pixel per logical pixel,
// anchored at its top-left corner and clipped by its edges. Pictures are SVG
// resources drawn as vectors, so a printed box stays sharp. Without a picture
// the box is a solid area of its background colour (the staple marks).
class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture)
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QString &resource);
    QString picture() const { return m_picture; }
    void setBackground(const QColor &color);
    // The thin single frame of a bordered box; the picture starts inside it.
    void setBordered(bool bordered);
    bool isBordered() const { return m_bordered; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    std::shared_ptr<const SvgArtwork> m_artwork;
    QColor m_background = Qt::white;
    bool m_bordered = false;
};

} // namespace quillane
