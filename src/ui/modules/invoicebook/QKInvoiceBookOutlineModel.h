#pragma once

#include "ui/modules/invoicebook/QKInvoiceBookModule.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QPointer>
#include <QVariant>

#include <vector>

// The invoice book's outline as a Qt model: it asks the module for the tree (its data source)
// once per reload and for each cell's value when the view paints it.
class QKInvoiceBookOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit QKInvoiceBookOutlineModel(QKInvoiceBookModule *module, QObject *parent = nullptr);
    ~QKInvoiceBookOutlineModel() override;

    // Reads the tree anew from the module.
    void reloadData();

    QKInvoiceBookModule::Item itemForIndex(const QModelIndex &index) const;
    // The row of an invoice or advance bill in column 0; invalid when it is not shown.
    QModelIndex indexOfObject(const QObject *object) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Node
    {
        QKInvoiceBookModule::Item item;
        Node *parent = nullptr;
        int row = 0;
        // The index's internal id: its place in m_nodes.
        quintptr id = 0;
        // Sized once when built, so the addresses the indexes hold stay put.
        std::vector<Node> children;
    };

    void buildChildren(Node &node);
    void buildInvoices(Node &year);
    void addNode(Node &node);
    const Node *nodeForIndex(const QModelIndex &index) const;
    QIcon imageNamed(const QString &name) const;

    QPointer<QKInvoiceBookModule> m_module;
    Node m_root;
    // Every node but the root in build order. The indexes carry a node's place here, not its
    // address: Qt hashes an index by row plus internal id, and addresses a node's size apart
    // share their low bits, so the persistent indexes the view keeps for every expanded row
    // would crowd into a few buckets of the model's hash.
    std::vector<const Node *> m_nodes;
    QVariantList m_headerTitles;
    mutable QHash<QString, QIcon> m_images;
};
