// The controls of the main window and where they sit.
#include "window/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A narrow coloured strip, six pixels wide, that starts each row of a group; the colour is any
// style-sheet colour string, such as the hex values the row builders pass.
QLabel *decoration(QWidget *parent, const QString &name, const char *colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedWidth(6);
    label->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(colour)));
    return label;
}

// A sunken horizontal rule; every rule in the window gets the same object name, so a search by
// that name matches all of them.
QFrame *separator(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Draws the icon at run time instead of loading a file: a 32-pixel rounded square with bold white
// text, used for the window and, through windowIcon(), for the tray.
QIcon makeIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(1, 1, 30, 30, 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("gb"));
    return QIcon(pixmap);
}

// Creates a widget from `args` followed by the parent and gives it an object name, so it serves
// only types whose constructor takes arguments in that order: named<QLabel>(box, name, text)
// builds QLabel(text, box), and named<QComboBox>(box, name) builds QComboBox(box).
template <typename T, typename... Args> T *named(QWidget *parent, const char *name, Args &&...args)
{
    auto *w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

void frmMain::buildControls()
{
    setWindowIcon(makeIcon());
    // Both heading labels share the object name Label2, as the two elements of one array.
    Label2[0] = named<QLabel>(this, "Label2", QStringLiteral("gatebridge"));
    Label2[1] = named<QLabel>(this, "Label2", QStringLiteral("KESSARO"));
    QFont title = Label2[0]->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.4);
    Label2[0]->setFont(title);
    Label2[1]->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // Watching both labels lets eventFilter see a click on either one.
    for (QLabel *label : Label2)
        label->installEventFilter(this);

    cbUseSendPort = named<QCheckBox>(this, "cbUseSendPort", QStringLiteral("SendToPort"));
    cmdHide = named<QPushButton>(this, "cmdHide", QStringLiteral("확 인"));
    // As the default button it is pressed by Enter anywhere in the window.
    cmdHide->setDefault(true);

    auto *heading = new QHBoxLayout;
    heading->addWidget(Label2[0]);
    heading->addStretch();
    heading->addWidget(Label2[1]);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbUseSendPort);
    bottom->addStretch();
    bottom->addWidget(cmdHide);

    // Top to bottom: heading, rule, port rows, rule, result rows, status line, rule, check box and
    // button, rule.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(separator(this, QStringLiteral("Label1")));
    layout->addWidget(buildPortRows());
    layout->addWidget(separator(this, QStringLiteral("Label1")));
    layout->addWidget(buildResultRows());
    lblStatus = named<QLabel>(this, "lblStatus", QString());
    // the window keeps its width whatever the status says; a longer line is cut at its edge
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(lblStatus);
    layout->addWidget(separator(this, QStringLiteral("Label1")));
    layout->addLayout(bottom);
    layout->addWidget(separator(this, QStringLiteral("Label1")));

    // The tray's context menu; its parent is the window, so it is deleted with it.
    mnuHMENU = new QMenu(QStringLiteral("숨은 팝업"), this);
    mnuHMENU->setObjectName(QStringLiteral("mnuHMENU"));
    mnuSHOW = mnuHMENU->addAction(QStringLiteral("시스템 보기"));
    mnuHMENU->addSeparator();
    mnuEND = mnuHMENU->addAction(QStringLiteral("종료"));

    // Must come after setWindowIcon above, because the tray takes the window icon at this point.
    trayIcon = new QSystemTrayIcon(windowIcon(), this);
}

QWidget *frmMain::buildPortRows()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each row holds references to the member pointers, so assigning through row.label in the loop
    // sets lblRF and the others; the const on rows only keeps the references from being reseated,
    // not the pointers they name from being written.
    struct Row {
        QLabel *&label;
        const char *labelName;
        const char *caption;
        QComboBox *&combo;
        const char *comboName;
        QLabel *&setLabel;
        const char *setName;
        QLineEdit *&setting;
        const char *settingName;
    };
    const Row rows[] = {
        {lblRF, "lblRF", "RF PORT", cboRfCOM, "cboRfCOM", lblSetRF, "lblSetRF", txtRfSETTING, "txtRfSETTING"},
        {lblMobile, "lblMobile", "MO PORT", cboMoCOM, "cboMoCOM", lblSetMobile, "lblSetMobile", txtMoSetting,
         "txtMoSetting"},
        {lblBarcode, "lblBarcode", "BA PORT", cboBaCOM, "cboBaCOM", lblSetBarcode, "lblSetBarcode",
         txtBarcodeSetting, "txtBarcodeSetting"},
    };
    int r = 0;
    for (const Row &row : rows) {
        row.label = named<QLabel>(box, row.labelName, QString::fromUtf8(row.caption));
        row.combo = named<QComboBox>(box, row.comboName);
        // Editable so that a port number not in the list can be typed.
        row.combo->setEditable(true);
        row.combo->setInsertPolicy(QComboBox::NoInsert); // a typed number is not added to the list
        // Wide enough for six characters whatever the list holds.
        row.combo->setMinimumContentsLength(6);
        row.setLabel = named<QLabel>(box, row.setName, QStringLiteral("Settings"));
        row.setting = named<QLineEdit>(box, row.settingName);
        grid->addWidget(decoration(box, QStringLiteral("lblBack"), "#1f4e79"), r, 0);
        grid->addWidget(row.label, r, 1);
        grid->addWidget(row.combo, r, 2);
        grid->addWidget(row.setLabel, r, 3);
        grid->addWidget(row.setting, r, 4);
        ++r;
    }
    // Only the settings column takes extra width when the window grows.
    grid->setColumnStretch(4, 1);
    return box;
}

// One result box per reader, RF, mobile and then barcode, each with its TEST button, in the same
// order as the port rows.
QWidget *frmMain::buildResultRows()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    struct Row {
        QLineEdit *&result;
        const char *resultName;
        QPushButton *&test;
        const char *testName;
        const char *reader;
    };
    const Row rows[] = {{txtLAST, "txtLAST", cmdTestRF, "cmdTestRF", "RF"},
                        {txtMobile, "txtMobile", cmdTestMobile, "cmdTestMobile", "MOBILE"},
                        {txtBarcode, "txtBarcode", cmdTestBarcode, "cmdTestBarcode", "BARCODE"}};
    int r = 0;
    for (const Row &row : rows) {
        row.result = named<QLineEdit>(box, row.resultName);
        row.result->setPlaceholderText(QLatin1String(row.reader)); // shown while the box is empty
        row.test = named<QPushButton>(box, row.testName, QStringLiteral("TEST"));
        // A lighter strip than the port rows' sets the result group apart.
        grid->addWidget(decoration(box, QStringLiteral("lblBack"), "#7fa7c9"), r, 0);
        grid->addWidget(row.result, r, 1);
        grid->addWidget(row.test, r, 2);
        ++r;
    }
    return box;
}
