/*
 * Holds the header values read for one order, with a mask that tells a field that was given from
 * one that merely has its default. The Read methods fill the fields and, where a field has a bit,
 * the mask; the Has methods test it, and the SetHas methods change a bit without touching the
 * field. The fields are public, so code that assigns one directly has to set its bit itself.
 */
#pragma once

#include "orders/DocumentValue.h"
#include "orders/FieldMask.h"

#include <QString>
#include <QStringList>

// The header of one order as an order document gives it.
class COrderXml {
public:
    // TransType codes of an order.
    enum Action { Add = 1, Delete = 2, Modify = 3, Nothing = 4, StatusPrompt = 5 };

    // OrderFieldMask bits.
    enum Field : quint32 {
        // Each value is a bit of its own, so they combine: terminal and type together make 0x005.
        // Another field would need an unused bit such as 0x200.
        PosTerminalField = 0x001,
        OrderStatusField = 0x002,
        OrderTypeField = 0x004,
        ServerNameField = 0x008,
        DestinationField = 0x010,
        GuestTableField = 0x020,
        UserInfoField = 0x040,
        ParkedField = 0x080,
        IconIndexField = 0x100,
    };

    // Assigns a fresh record, so mask, messages and ItemsFollow also return to their initial
    // values, and a member added later is covered by its initializer.
    void Reset() { *this = COrderXml(); }

    // Reading the document's values; each sets its field and mask bit.
    void ReadPosTerminal(const DocValue& value);
    void ReadOrderStatus(const DocValue& value);
    void ReadOrderType(const DocValue& value);
    // Sets no mask bit; TransType starts at -1, which is none of the Action codes.
    void ReadTransType(const DocValue& value);
    void ReadDestination(const DocValue& value);
    void ReadGuestTable(const DocValue& value);
    void ReadUserInfo(const DocValue& value);
    void ReadServerName(const DocValue& value);
    void ReadParked(const DocValue& value);
    void ReadIconIndex(const DocValue& value);
    // Sets no mask bit either: only the list itself shows whether there are messages.
    void ReadOrderMessages(const DocValueList& messages);

    bool HasPosTerminal() const { return FieldMask::Has(OrderFieldMask, PosTerminalField); }
    bool HasOrderStatus() const { return FieldMask::Has(OrderFieldMask, OrderStatusField); }
    bool HasOrderType() const { return FieldMask::Has(OrderFieldMask, OrderTypeField); }
    bool HasServerName() const { return FieldMask::Has(OrderFieldMask, ServerNameField); }
    bool HasDestination() const { return FieldMask::Has(OrderFieldMask, DestinationField); }
    bool HasGuestTable() const { return FieldMask::Has(OrderFieldMask, GuestTableField); }
    bool HasUserInfo() const { return FieldMask::Has(OrderFieldMask, UserInfoField); }
    bool HasParked() const { return FieldMask::Has(OrderFieldMask, ParkedField); }
    bool HasIconIndex() const { return FieldMask::Has(OrderFieldMask, IconIndexField); }

    void SetHasPosTerminal(bool on) { FieldMask::Set(OrderFieldMask, PosTerminalField, on); }
    void SetHasOrderStatus(bool on) { FieldMask::Set(OrderFieldMask, OrderStatusField, on); }
    void SetHasOrderType(bool on) { FieldMask::Set(OrderFieldMask, OrderTypeField, on); }
    void SetHasServerName(bool on) { FieldMask::Set(OrderFieldMask, ServerNameField, on); }
    void SetHasDestination(bool on) { FieldMask::Set(OrderFieldMask, DestinationField, on); }
    void SetHasGuestTable(bool on) { FieldMask::Set(OrderFieldMask, GuestTableField, on); }
    void SetHasUserInfo(bool on) { FieldMask::Set(OrderFieldMask, UserInfoField, on); }
    void SetHasParked(bool on) { FieldMask::Set(OrderFieldMask, ParkedField, on); }
    void SetHasIconIndex(bool on) { FieldMask::Set(OrderFieldMask, IconIndexField, on); }

    QString ID;
    QString PosTerminal;
    int TransType = -1;
    // -1 stands for no status; 0 is a status, and ReadOrderStatus sets the bit for it.
    int OrderStatus = -1;
    QString OrderType;
    QString ServerName;
    QString Destination;
    QString GuestTable;
    QString UserInfo;
    QStringList OrderMessages;
    bool Parked = false;
    int IconIndex = -1;
    quint32 OrderFieldMask = 0;
    // The document goes on with items for this order: a station manager may
    // then leave the header to the stations the items reach.
    bool ItemsFollow = false;

private:
    // The caller must pass the bit that belongs to the field; nothing here checks the pair.
    void ReadText(QString& field, Field bit, const DocValue& value);
};
