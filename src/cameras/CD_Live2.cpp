/*
 * Only opens dialog 1150; it keeps no data of its own.
 */
#include "cameras/CD_Live2.h"

#include "ResourceIds.h"

CD_Live2::CD_Live2(QWidget* parent) : CDialog(ids::IDD_LIVE2, parent)
{
}

CD_Live2::~CD_Live2() = default;
