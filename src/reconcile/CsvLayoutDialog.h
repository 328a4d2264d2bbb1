#pragma once

#include "statements/CsvLayout.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace quillane {

class CsvPreviewModel;

// Sets how one bank's CSV reads: delimiter, lines before the table, header
// row, the column of each part of a booking, date order and decimal comma,
// with the first rows shown as they will be read, changing as any field
// does. Save keeps the layout by name, with the shape of the file it was
// made for, so that bank's next files read with it without asking.
class CsvLayoutDialog : public QDialog {
    Q_OBJECT
public:
    // `head`: the file's first lines; `start`: what the fields begin with.
    CsvLayoutDialog(const QString &fileName, const QByteArray &head, const CsvLayout &start, QWidget *parent = nullptr);

    // The layout as the fields stand.
    CsvLayout layout() const;

    // How much of a file the dialog looks at.
    static QByteArray headOf(const QString &path, QString *error);

    QLineEdit *csvLayoutName;
    QComboBox *csvLayoutDelimiter;
    QSpinBox *csvLayoutSkip;
    QCheckBox *csvLayoutHeader;
    QComboBox *csvLayoutAmountKind;
    QComboBox *csvLayoutDate;
    QComboBox *csvLayoutDescription;
    QComboBox *csvLayoutMemo;
    QComboBox *csvLayoutAmount;
    QComboBox *csvLayoutDebit;
    QComboBox *csvLayoutCredit;
    QComboBox *csvLayoutCheck;
    QComboBox *csvLayoutBalance;
    QComboBox *csvLayoutDateOrder;
    QCheckBox *csvLayoutDecimalComma;
    QTableView *csvLayoutPreview;
    QLabel *csvLayoutMessage;
    QPushButton *csvLayoutSave;
    QPushButton *csvLayoutCancel;

signals:
    // The layout was saved under its name.
    void saved(const CsvLayout &layout);

private:
    void buildControls(const QString &fileName);
    void setFields(const CsvLayout &layout);
    QList<QComboBox *> columnChoices() const;
    // The choices of column follow the table's columns under the delimiter,
    // the lines skipped and the header; chosen columns stay chosen.
    void fillColumnChoices();
    void refresh();
    void save();

    QByteArray m_head;
    QString m_startName; // the saved layout being changed; empty for a new one
    CsvPreviewModel *m_model;
    bool m_filling = false;
};

} // namespace quillane
