// TDataSource: the link between one TOEDataSet and everything that shows or
// moves it (bound editors, the record navigator, a detail's master).
//
// The data set itself tells nobody when it moves or changes state, so the
// windows act on it through its data source, which passes each change on as
// signals. Code that changes the data set directly calls Notify() afterwards.
//
//   TDataSource source(&clients);
//   TFieldBinding::Bind(ui.EdCode, &source, "code");
//   source.Open();            // editors show the first row
//   clients.Last(); source.Notify();
#pragma once

#include <QObject>

class TOEDataSet;

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    explicit TDataSource(TOEDataSet* dataSet, QObject* parent = nullptr);

    TOEDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TOEDataSet* dataSet);

    // A disabled source shows nothing and moves nothing.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Enabled, with an open data set.
    bool Active() const;
    // The data set is inserting or editing.
    bool Editing() const;

    // Passes on whatever changed since the last notification.
    void Notify();

    // Act on the data set and notify.
    void Open();
    void Close();
    void Refresh();
    void First();
    void Prior();
    void Next();
    void Last();
    void MoveBy(int rows);  // stops at the first or last row
    void Insert();
    void Edit();
    void Post();  // UpdateRecord() first
    void Cancel();
    void Delete();

    // Tells the listeners that the record is about to be written, so that a
    // control holding a value it has not yet written writes it now.
    void UpdateRecord();

Q_SIGNALS:
    void activeChanged();
    void stateChanged();  // browse, edit, insert
    void dataChanged();   // the current row or its values
    void scrolled();      // another row became current (or the data set opened, closed, or inserts)
    void reread();        // the open data set's rows were read again (their values may differ)
    void cancelled();     // an edit or insert was cancelled
    void updatingRecord();  // a write is about to happen

private:
    struct Snapshot {
        bool active = false;
        int state = 0;
        int recNo = -1;
        int count = 0;
    };
    Snapshot Take() const;

    TOEDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    Snapshot last_;
    bool reopened_ = false;
};
