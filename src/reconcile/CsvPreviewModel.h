#pragma once

#include "statements/CsvStatementReader.h"

#include <QAbstractTableModel>

namespace quillane {

// The first rows of a CSV as a layout reads them, for the layout dialog's
// preview: each row's line, date, text, check number, amount and balance as
// read, or, in red, why the row does not read.
class CsvPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Line, Date, Description, CheckNumber, Amount, Balance, Note, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setPreview(CsvPreview preview);
    const CsvPreview &preview() const { return m_preview; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CsvPreview m_preview;
};

} // namespace quillane
