#pragma once

#include <QDialog>

class CColorStaticST;
class CVX7ColorPicker;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The colour picker "Colors Picker": a background and a foreground palette
// index, chosen on the palette control for the colour its radio names.
class CVX256ColorPickerDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10100;
    static constexpr int kPreviewId = 10101;
    static constexpr int kBackgroundRadioId = 10102;
    static constexpr int kForegroundRadioId = 10103;
    static constexpr int kPaletteId = 1256;
    static constexpr int kUnusedEditId = 1107;

    // 0 both colours, starting on the background; 1 foreground only; 2
    // background only. Other values leave both radios enabled.
    enum Mode { BothColors = 0, ForegroundOnly = 1, BackgroundOnly = 2 };

    explicit CVX256ColorPickerDlg(QWidget* parent = nullptr);

    // Background index from bits 8-15, foreground from bits 0-7.
    void SetAttribute(int attr);
    int GetAttribute() const;
    void SetBackIndex(int index) { m_back = index; }
    void SetForeIndex(int index) { m_fore = index; }
    int GetBackIndex() const { return m_back; }
    int GetForeIndex() const { return m_fore; }
    void SetMode(int mode) { m_mode = mode; }

    // What showing the dialog first does: the palette and the preview take
    // the indices, the mode picks the radio, the texts are translated. Runs
    // once; public so the dialog can be tested unshown.
    void InitDialog();
    void ApplyMode();

    CVX7ColorPicker* Palette() const { return m_palette; }
    CColorStaticST* Preview() const { return m_preview; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    // Radio value from the controls (-1 when neither is checked) and to them.
    int ReadRadio() const;
    void WriteRadio(int value);
    void OnRadio(int value);
    void OnPicked();

    int m_back = 0;
    int m_fore = 0;
    int m_mode = BothColors;
    int m_radio = -1;
    bool m_initialised = false;

    CVX7ColorPicker* m_palette = nullptr;
    CColorStaticST* m_preview = nullptr;
    QRadioButton* m_backRadio = nullptr;
    QRadioButton* m_foreRadio = nullptr;
    QLineEdit* m_unused = nullptr;
};
