#pragma once

#include <QFuture>
#include <QMargins>
#include <QWidget>
#include <array>
#include <memory>

#include "FixedValueLabel.h"
#include "StatusLabel.h"
#include "WindowView.h"

class QFrame;
class QLabel;
class QPushButton;
class ActivityIndicator;
class FormControls;
namespace app {
class UiThreadView;
}

// The program's one window: what the send cycle found, its progress and its
// outcome. Showing it places it at the bottom-right of the work area; its first
// activation runs one send cycle in the background.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // True once the send cycle has closed the window after sending the receipts.
    bool CycleSucceeded() const { return cycleSucceeded; }
    // What the send cycle's job writes to; it outlives the window.
    std::shared_ptr<app::UiThreadView> View() const { return view; }
    // Brings the window, while it is shown, to the front of the others: a
    // later start of the program asks for it.
    void BringToFront();
    // The value label that the send cycle names.
    FixedValueLabel* ValueLabel(cycle::ValueLabel label) const;

    // Information band
    QFrame* dxLayoutControl1;
    QWidget* dxLayoutControl1Group_Root;
    QWidget* dxLayoutGroup1;
    QFrame* dxLayoutSeparatorItem1;
    QWidget* dxLayoutGroup2;
    FixedValueLabel* cxLabel1;
    FixedValueLabel* cxLabel2;
    FixedValueLabel* cxLabel3;
    FixedValueLabel* cxLabel4;
    FixedValueLabel* cxLabel5;
    FixedValueLabel* cxLabel6;
    FixedValueLabel* cxLabel7;
    FixedValueLabel* cxLabel8;
    FixedValueLabel* cxLabel9;
    // Picture band
    QFrame* Panel2;
    QLabel* Image2;
    ActivityIndicator* ActivityIndicator1;
    QLabel* Image4;
    // Status band
    QFrame* cxGroupBox1;
    StatusLabel* lblStatus;
    QPushButton* btnClose;

    // The job of the send cycle; empty until the first activation.
    QFuture<void> LTask;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void FormShow();
    void FormActivate();
    void btnCloseClick();

private:
    friend class FormControls;

    void createInformationBand();
    void createPictureBand();
    void createStatusBand();
    void applySkin();
    void placeAtWorkAreaCorner();
    // Places the window again once a window manager has framed it.
    void replaceOnceFramed();

    std::array<FixedValueLabel*, 9> valueLabels{};  // cxLabel1..cxLabel9, as the cycle numbers them
    std::unique_ptr<FormControls> controls;
    std::shared_ptr<app::UiThreadView> view;
    bool cycleStarted = false;
    bool cycleSucceeded = false;
    bool placed = false;       // FormShow has placed the window since it was shown
    QMargins placedWithFrame;  // the frame extents known when it was placed
};
