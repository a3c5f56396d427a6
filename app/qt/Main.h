#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QMargins>
#include <QWidget>
#include <array>
#include <memory>

#include "FixedValueLabel.h"
#include "InformationBand.h"
#include "StatusLabel.h"
#include "WindowView.h"
#include "form/FormLayout.h"
#include "form/FormLife.h"
#include "form/Palette.h"
#include "form/ValueLabels.h"

class QFrame;
class QLabel;
class QPushButton;
class ActivityIndicator;
class SessionEndLocks;
template <class Window>
class FormControls;

// The program's one window: what the send cycle found, its progress and its
// outcome. Showing it places it at the bottom-right of the work area; its first
// activation runs one send cycle in the background (FormLife). Its controls
// stand where the shared layout puts them, drawn in the shared palette.
class TForm1 : public QWidget, public design::ValueLabels<FixedValueLabel*> {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // True once the send cycle has closed the window after sending the receipts.
    bool CycleSucceeded() const { return life->CycleSucceeded(); }
    // What the send cycle's job writes to; it outlives the window.
    std::shared_ptr<app::UiThreadView> View() const { return life->View(); }
    const layout::FormLayout& Layout() const { return placed; }
    const colours::Palette& Palette() const { return palette; }
    // Brings the window, while it is shown, to the front of the others: a
    // later start of the program asks for it.
    void BringToFront();
    // What holds an ending session and a shutdown back while the job runs;
    // it outlives the window, which may go before the job ends. Without it,
    // nothing is held.
    void HoldSessionEndWith(SessionEndLocks& locks) { sessionEnd = &locks; }

    // Information band
    InformationBand* dxLayoutControl1;
    QWidget* dxLayoutControl1Group_Root;
    QWidget* dxLayoutGroup1;
    QFrame* dxLayoutSeparatorItem1;
    QWidget* dxLayoutGroup2;
    // cxLabel1 to cxLabel9 (ValueLabels)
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
    void JobEnded();

private:
    friend class FormControls<TForm1>;

    void CreateInformationBand();
    void CreatePictureBand();
    void CreateStatusBand();
    // Every control where the shared layout puts it (ControlPlacement.cpp).
    void PlaceControls();
    // The status label beside the close button, or the whole band without it.
    void PlaceStatus();
    // The look in the palette for the desktop's colour scheme, when it changed.
    void ApplyLook();
    void PlaceAtWorkAreaCorner();
    // Places the window again once a window manager has framed it.
    void ReplaceOnceFramed();

    std::array<QLabel*, 9> captions{};  // in the order of design::kItems
    layout::FormLayout placed;
    colours::Palette palette;
    std::unique_ptr<FormControls<TForm1>> controls;
    std::unique_ptr<app::FormLife> life;
    SessionEndLocks* sessionEnd = nullptr;
    QFutureWatcher<void> jobWatch;  // tells the window that LTask has ended
    bool placedInCorner = false;    // FormShow has placed the window since it was shown
    QMargins placedWithFrame;       // the frame extents known when it was placed
};
