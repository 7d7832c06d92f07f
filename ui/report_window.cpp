#include "ui/report_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/whole_text_tips.h"
#include "ui/window_parts.h"

namespace tallyleaf {
namespace {

using namespace window_parts;

constexpr int kVisibleRows = 22;

QTableView* reportList(QAbstractItemModel* model) {
    auto* list = named<QTableView>("ListView1");
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setTabKeyNavigation(false);
    // Columns that the user widens may reach past the list's edge.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    showCutTextsWhole(list);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* rows = list->verticalHeader();
    rows->hide();
    // Equal row heights keep a list of many thousand lines as quick as a short one.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(list->fontMetrics().height() + 6);
    QHeaderView* columns = list->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(1);
    list->setFixedHeight(columns->sizeHint().height() + rows->defaultSectionSize() * kVisibleRows +
                         list->frameWidth() * 2);
    return list;
}

}  // namespace

ReportWindow::ReportWindow(const char* formName, const char* title, const char* initialFrameCaption,
                           QAbstractItemModel* model, QWidget* parent)
    : QDialog(parent),
      initialFrameCaption_(text(initialFrameCaption)),
      frame_(named<QGroupBox>("Frame1")),
      frameTitle_(named<QLabel>("frameCaption")),
      list_(reportList(model)) {
    setObjectName(QString::fromLatin1(formName));
    setWindowTitle(text(title));
    useFixedFrame(this);
    model->setParent(this);

    // The caption stands in a label rather than the frame's title: a title is measured glyph by
    // glyph and clips full-width brackets such as those of "（単位：円）".
    frameTitle_->setText(initialFrameCaption_);
    auto* inFrame = new QVBoxLayout(frame_);
    inFrame->addWidget(frameTitle_);
    inFrame->addWidget(list_);

    auto* print = button("Excelで印刷(&P)", "Command2");
    auto* save = button("Excelで保存(&S)", "Command3");
    auto* pdf = button("PDFで保存(&F)", "pdfSaveButton");
    auto* close = button("閉じる(&C)", "Command1");
    for (QPushButton* output : {print, save, pdf}) output->setAutoDefault(false);
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addWidget(pdf);
    buttons->addSpacing(12);
    buttons->addWidget(close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(frame_);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Escape and the close box reject, which unloads the window just as 閉じる does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, &ReportWindow::excelPrintRequested);
    connect(save, &QPushButton::clicked, this, &ReportWindow::excelSaveRequested);
    connect(pdf, &QPushButton::clicked, this, &ReportWindow::pdfSaveRequested);
}

void ReportWindow::setColumnWidths(const std::vector<int>& widths) {
    if (widths == columnWidths_) return;
    columnWidths_ = widths;
    int total = list_->frameWidth() * 2 +
                list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        list_->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
        total += widths[static_cast<std::size_t>(column)];
    }
    list_->setFixedWidth(total);
    // A shown window's fixed size follows the list at once, not at the next turn of the event
    // loop; a hidden one's is laid out when it is shown.
    if (isVisible()) layout()->activate();
}

void ReportWindow::showEmptied() {
    clearLines();
    present(this);
}

void ReportWindow::showForRun(const QString& /*subject*/) { showEmptied(); }

QString ReportWindow::frameCaption() const { return frameTitle_->text(); }

void ReportWindow::setFrameCaption(const QString& caption) {
    frameTitle_->setText(caption);
    frame_->setAccessibleName(caption);
}

void ReportWindow::done(int result) {
    // Caption first: the emptied report a window holds carries the caption it shows.
    setFrameCaption(initialFrameCaption_);
    clearLines();
    QDialog::done(result);
}

}  // namespace tallyleaf
