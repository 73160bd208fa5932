#pragma once

#include "login/logindialog.h"

// The windows the login leads to: the customer selection, the update
// download and the request form.
LoginFollowUps StandardLoginFollowUps();
