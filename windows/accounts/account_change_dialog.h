// Form8 "勘定科目変更": edits one row of the chart window's working copy. It holds the row by its
// id, so adds and deletes around it do not move it to another account; once the row has left the
// working copy (deleted, or the chart window closed), 変更 refuses and changes nothing.
#pragma once

#include <QDialog>

#include "accounts/working_chart.h"
#include "windows/accounts/account_fields.h"

namespace tallyleaf {

class MessageBoxes;
class WorkingChartModel;

class AccountChangeDialog final : public QDialog {
    Q_OBJECT

public:
    AccountChangeDialog(WorkingChartModel& workingCopy, MessageBoxes& messages,
                        QWidget* parent = nullptr);

    // Shows the row, dropping whatever was typed for another. It must be in the working copy.
    void load(WorkingRowId row);
    WorkingRowId rowId() const { return rowId_; }

private:
    void change();

    WorkingChartModel& workingCopy_;
    MessageBoxes& messages_;
    AccountFields fields_;
    WorkingRowId rowId_ = 0;
};

}  // namespace tallyleaf
