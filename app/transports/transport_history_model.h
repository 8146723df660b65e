#pragma once

#include "base/ordered_map.h"
#include "texts/number_format.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The transports of one period and the filters over them. Each load prepares, once per
// row, what the filters and the views read (the lower-case search text, the status
// label); a change of filter only walks those. The model lists the rows that pass, in
// the order of the load; both the wide table and the cards are views over it.
class TransportHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TransportColumn, OriginColumn, DestinationColumn, CargoColumn, QuantityColumn,
                  VehicleColumn, ViewColumn, ColumnCount };
    enum Roles { StatusLabelRole = Qt::UserRole + 1 };

    struct Filter {
        QString query;  // trimmed, lower case; every row's joined values must contain it
        QString number; // trimmed transport number ("#" allowed in front)
        QString guide;  // trimmed transport document, any case
        QString status; // Estado exactly; empty: every status
        std::optional<QDate> day; // Data_Origem exactly
        bool operator==(const Filter&) const = default;
    };

    explicit TransportHistoryModel(QObject* parent = nullptr);

    // Replaces the rows; `statusLabel` gives the label of each row's status.
    void setRows(Rows rows, const std::function<QString(const Row&)>& statusLabel);
    void setFilter(const Filter& filter);
    const Filter& filter() const { return m_filter; }
    // The column headings, and the tooltip of the view buttons.
    void setHeadings(const QStringList& headings, const QString& viewTip);
    // The language that quantities are shown in.
    void setLanguage(const QString& language);

    // Every row of the period, before any filter.
    const Rows& allRows() const { return m_rows; }
    // The status codes among all rows in the order of first appearance, each with the
    // label of the last row that has it.
    QList<std::pair<QString, QString>> statuses() const;
    // The loading dates (Data_Origem) that are calendar dates.
    QList<QDate> loadingDays() const;

    // The listed row at `row`, its status label, and its quantity (Quantidade) in the
    // language's number symbols.
    const Row& rowAt(int row) const;
    QString statusLabelAt(int row) const;
    QString quantityAt(int row) const;
    // The same of the row at `index` of allRows(), listed or not.
    QString statusLabelOf(qsizetype index) const;
    QString quantityOf(const Row& row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool passes(qsizetype i, const class TransportIdentifierFilter& ids) const;
    void refilter();

    Rows m_rows;
    struct Prepared {
        QString search; // every value joined by spaces, lower case
        QString label;  // status label
        QString status; // Estado
        QString day;    // Data_Origem
        QString agenda; // Agenda
        QString guide;  // Guia_Transporte, lower case
    };
    std::vector<Prepared> m_prepared;
    std::vector<int> m_visible;
    Filter m_filter;
    QString m_dayText; // the filter's day as a date text
    QStringList m_headings;
    QString m_viewTip;
    NumberFormat m_numbers{QStringLiteral("PT")};
};
