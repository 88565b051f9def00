#pragma once

#include "common/GlobalFunction.h"

#include <QDialog>

class CBumpBarMap;
class CXML;
class QComboBox;
class QPushButton;

// The editor of the six bump-bar key maps: one model at a time as a picture
// of its keys; for the picked key a list of PC keys says which code it
// sends. OK saves the maps and re-maps every stored key assignment of
// "Default" and of the configured stations in the same single save, so
// each still names the same physical key.
class CBumpBarKeyDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10300;
    static constexpr int kBumpBarTypeCount = 6;
    static constexpr int kMapId = 1261;
    static constexpr int kModelListId = 1262;
    static constexpr int kKeyListId = 8082;
    static constexpr int kUpdateId = 10307;
    static constexpr int kModelLabelId = 10301;
    static constexpr int kKeyLabelId = 10302;

    using Maps = CGlobalFunction::BumpBarMaps;

    explicit CBumpBarKeyDlg(QWidget* parent = nullptr);

    // Reads the six maps from the settings file; call once before showing.
    void LoadKeyMaps();
    const Maps& GetKeyMaps() const { return m_maps; }
    // The code a key of a model sends, in the edited maps.
    void SetKeyCode(int model, int key, int code);
    int GetModel() const { return m_model; }

    // An assignment text of a user with that keyboard type under the edited
    // maps; empty for the PC keyboard.
    QString RemapAssignmentText(const QString& text, int keyboardType) const;
    // The stored assignments of one station (-1 "Default") in the document.
    void RemapStation(CXML& xml, int station) const;
    // "Default", then every station with an address.
    void RemapStoredAssignments(CXML& xml) const;

    CBumpBarMap* Map() const { return m_map; }

    // What showing the dialog first does; public so tests can run it unshown.
    void InitDialog();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnModelChanged();
    void ShowSelectedKey();
    void ApplyChosenKey();
    // The maps and the re-mapped assignments in one save; false when the
    // settings file could not be written.
    bool SaveMapsAndAssignments() const;

    CBumpBarMap* m_map = nullptr;
    QComboBox* m_models = nullptr;
    QComboBox* m_keys = nullptr;
    QPushButton* m_update = nullptr;
    int m_model = -1;
    Maps m_maps{};
    // As loaded; the re-map finds each old code's key in these.
    Maps m_loaded{};
    bool m_initialised = false;
};
