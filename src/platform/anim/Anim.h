#pragma once
// Everything game components use of animation: tweens, animators, clip players and paths.
#include "platform/anim/AnimLibrary.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Ease.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenPath.h"
