// The candidates of the resource generator as an editable table: "Create
// Resource", the order number (shown only), the code, description, type,
// manufacturer, serial number, purchase date, vendor, asset code, cost
// centre and comments. The lookup columns show the description of the
// code they hold and are edited by code.
#pragma once

#include <QAbstractTableModel>

#include "client/purchasing/resourcecandidates.h"

class TCandidateModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Create,
        PoNumber,
        Code,
        Description,
        ResourceType,
        Manufacturer,
        Serial,
        Purchased,
        PurchasedFrom,
        Asset,
        CostCentre,
        Comments,
        ColumnCount
    };

    explicit TCandidateModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetLookups(const TCandidateLookups& lookups) { lookups_ = lookups; }
    const TCandidateLookups& Lookups() const { return lookups_; }
    // The codes a lookup column offers (empty for the others).
    const TCodeList* CodesOf(int column) const;
    void SetCandidates(QList<TResourceCandidate> candidates);
    QList<TResourceCandidate>& Candidates() { return candidates_; }
    void RemoveCandidate(int row);
    static int ColumnOf(TCandidateField field);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString* TextOf(TResourceCandidate& c, int column) const;

    QList<TResourceCandidate> candidates_;
    TCandidateLookups lookups_;
};
