/*
 * Small dataset helpers: checking for rows, finding a row flagged in SEC, and filling a dataset
 * from a table with money formats on its float fields.
 */
#include "frame/datasetutils.h"

#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"

bool DataSetHasRows(const ClientDataSet& ds)
{
    return ds.isActive() && ds.recordCount() != 0;
}

bool AnyRowSelected(ClientDataSet& ds)
{
    if (!DataSetHasRows(ds))
        return false;
    const Field* sec = ds.findField(QStringLiteral("SEC"));
    if (!sec)
        return false;
    // This moves the dataset's cursor. A null SEC counts as not selected, so the walk stops on the
    // first row whose SEC is 1.
    for (ds.first(); !ds.eof(); ds.next())
        if (!sec->isNull() && sec->asInteger() == 1)
            return true;
    return false;
}

void SetFloatDisplayFormats(ClientDataSet& ds)
{
    const QString money = QString::fromLatin1(kMoneyFormat);
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (ds.field(i)->fieldClass() == FieldClass::Float)
            ds.field(i)->setDisplayFormat(money);
}

void FillDataSet(ClientDataSet& ds, DataTable rows)
{
    // Controls stay disabled for this scope, so setData repaints nothing per row; the formats come
    // after it because setData replaces the fields.
    ControlsDisabled quiet(ds);
    ds.setData(std::move(rows));
    SetFloatDisplayFormats(ds);
}
