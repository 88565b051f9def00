/*
 * Shows three settings pages as tabs over one shared settings object. SetSetting must come before
 * ShowSheet, because a page is initialized when it is first shown. From then on page changes
 * initialize further pages as the user reaches them, and OnOK deals only with pages that were
 * opened, so unseen ones write nothing.
 */
#include "app/system/PropSheetSys.h"

#include "app/system/DialogButtons.h"
#include "app/system/PropSysGeneral.h"
#include "app/system/PropSysTnode.h"
#include "platform/GuardedCall.h"
#include "widgets/DialogTranslator.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CPropSheetSys::CPropSheetSys(const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget)
    , m_general(new CPropSysGeneral)
    , m_log(new CPropSysLog)
    , m_tnode(new CPropSysTnode)
{
    setWindowTitle(caption);
    // The order of these calls fixes the tab indexes that OpenPage takes.
    AddPage(m_general, CPropSysGeneral::kCaptionTextId);
    AddPage(m_log, CPropSysLog::kCaptionTextId);
    AddPage(m_tnode, CPropSysTnode::kCaptionTextId);

    auto* buttons = OkCancelButtons(this, "system settings: OK", [this] { OnOK(); });
    // Connected after the pages are added: the first addTab already emits currentChanged, and that
    // would initialize the General page before SetSetting was called.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { GuardedCall("system settings: page", [&] { OnPageShown(index); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    CDialogTranslator().ApplyFont(this);
}

CPropSheetSys::~CPropSheetSys() = default;

void CPropSheetSys::AddPage(CSysPropPage* page, LanguageTextId captionId)
{
    // The table's caption; "&&" shows as one "&" on a tab.
    m_captions << CLanguageManager::GetInstance().FormatOrBuiltIn(captionId, {});
    m_tabs->addTab(page, m_captions.back());
}

void CPropSheetSys::SetSetting(CSysSetting* setting)
{
    for (CSysPropPage* page : {static_cast<CSysPropPage*>(m_general), static_cast<CSysPropPage*>(m_log),
                               static_cast<CSysPropPage*>(m_tnode)})
        page->SetSetting(setting);
}

void CPropSheetSys::SetAttributeChooser(CPropSysLog::AttributeChooser chooser)
{
    m_log->SetAttributeChooser(std::move(chooser));
}

int CPropSheetSys::ShowSheet()
{
    OpenPage(m_tabs->currentIndex());
    return exec();
}

void CPropSheetSys::OpenPage(int index)
{
    // currentChanged is not emitted when the index is already current, as for the first page in
    // ShowSheet, so OnPageShown is also called directly.
    m_tabs->setCurrentIndex(index);
    OnPageShown(index);
}

void CPropSheetSys::OnPageShown(int index)
{
    if (auto* page = qobject_cast<CSysPropPage*>(m_tabs->widget(index)))
        page->EnsureInitialized();
}

void CPropSheetSys::OnOK()
{
    // All opened pages are checked before the first one writes. With a single loop, a bad value on
    // the third page would leave the first two already stored in the settings. A failing page is
    // brought to the front and the sheet stays open.
    for (int index = 0; index < m_tabs->count(); ++index) {
        auto* page = qobject_cast<CSysPropPage*>(m_tabs->widget(index));
        if (page && page->IsOpened() && !page->Validate()) {
            m_tabs->setCurrentIndex(index);
            return;
        }
    }
    for (int index = 0; index < m_tabs->count(); ++index) {
        auto* page = qobject_cast<CSysPropPage*>(m_tabs->widget(index));
        if (page && page->IsOpened())
            page->OnOK();
    }
    accept();
}
