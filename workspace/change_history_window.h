// "修正履歴": every change made to the books, newest first, narrowed by the change's date and by
// row, with what a selected change found and what it left side by side.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tallyleaf {

class ChangeHistoryModel;
class MessageBoxes;
class Workspace;

class ChangeHistoryWindow final : public QDialog {
    Q_OBJECT

public:
    ChangeHistoryWindow(Workspace& workspace, MessageBoxes& messageBoxes,
                        QWidget* parent = nullptr);

    void present();

private:
    void applyFilter();
    // A date box left holding no date is refused when the user leaves it.
    void checkDateBox(QLineEdit* box);
    void showSelected();
    void showDamage();

    Workspace& workspace_;
    MessageBoxes& messageBoxes_;
    ChangeHistoryModel* model_ = nullptr;

    QLineEdit* fromBox_ = nullptr;
    QLineEdit* toBox_ = nullptr;
    QLineEdit* rowBox_ = nullptr;
    QLabel* damageNotice_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QTableView* list_ = nullptr;
    QTableWidget* comparison_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace tallyleaf
