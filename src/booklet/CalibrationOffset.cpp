/*
 * Keeps the one shared calibration position together with how it was last set, starting at the
 * centre, and signals each change.
 */
#include "booklet/CalibrationOffset.h"

#include "booklet/BookletLayout.h"

namespace quillane {

CalibrationOffset::CalibrationOffset(QObject *parent)
    : QObject(parent)
    , m_position(calibration::kCentrePosition)
{
    setObjectName(QStringLiteral("CalibrationOffset"));
}

void CalibrationOffset::set(int position, Source source)
{
    // Setting the same position and source again emits nothing, so repeated identical calls stay
    // silent.
    if (position == m_position && source == m_source)
        return;
    m_position = position;
    m_source = source;
    emit changed();
}

} // namespace quillane
