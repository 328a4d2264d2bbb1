#pragma once

#include <QObject>

namespace quillane {

// The printer's calibration offset as a slider position (0 at the top to 20
// at the bottom; the centre is no offset). It belongs to the printer, not to
// a window: both booklet windows show and print by the one offset, so
// calibrating in one calibrates the other.
//
// How it was last set matters to a window's placement: by moving the slider,
// or by restoring an offset read from a calibration file.
class CalibrationOffset : public QObject {
    Q_OBJECT
public:
    enum class Source { Moved, Restored };

    explicit CalibrationOffset(QObject *parent = nullptr);

    int position() const { return m_position; }
    Source source() const { return m_source; }
    // Emits changed() when either differs.
    void set(int position, Source source);

signals:
    void changed();

private:
    int m_position;
    Source m_source = Source::Moved;
};

} // namespace quillane
