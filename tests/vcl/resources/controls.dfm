object ControlsForm: TControlsForm
  Left = 60
  Top = 60
  ClientWidth = 300
  ClientHeight = 120
  BorderStyle = bsDialog
  BorderIcons = []
  Caption = 'controls'
  object Panel: TPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 120
    BevelWidth = 2
    object SourceA: TSpeedButton
      Left = 10
      Top = 10
      Width = 16
      Height = 16
      GroupIndex = 1
      Glyph = 'EMBOSS'
    end
    object SourceB: TSpeedButton
      Left = 30
      Top = 10
      Width = 16
      Height = 16
      Hint = 'B'
      GroupIndex = 1
      Glyph = 'EMBOSS'
    end
    object SourceC: TSpeedButton
      Left = 50
      Top = 10
      Width = 16
      Height = 16
      Hint = 'C'
      Enabled = False
      GroupIndex = 1
      Glyph = 'EMBOSS'
      ParentShowHint = False
      ShowHint = True
    end
    object Plain: TSpeedButton
      Left = 70
      Top = 10
      Width = 16
      Height = 16
      Glyph = 'EMBOSS'
    end
    object Push: TBitBtn
      Left = 10
      Top = 40
      Width = 44
      Height = 25
      Hint = 'Push'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 0
    end
    object Idle: TBitBtn
      Left = 60
      Top = 40
      Width = 44
      Height = 25
      Hint = 'Idle'
      Enabled = False
      ParentShowHint = False
      ShowHint = True
      TabOrder = 1
    end
    object Readout: TLabel
      Left = 110
      Top = 40
      Caption = 'Hg Trk'
      Color = clWhite
      Font.Color = clBlack
      Font.Height = -20
      Font.Name = 'Times New Roman'
    end
    object Bar: TProgressBar
      Left = 10
      Top = 100
      Width = 180
      Height = 11
      Min = 0
      Max = 100
      TabOrder = 2
    end
  end
  object Other: TPanel
    Left = 200
    Top = 0
    Width = 100
    Height = 120
    BevelOuter = bvLowered
    object Elsewhere: TSpeedButton
      Left = 10
      Top = 10
      Width = 16
      Height = 16
      GroupIndex = 1
      Down = True
      Glyph = 'EMBOSS'
    end
    object Meter: TProgressBar
      Left = 10
      Top = 60
      Width = 80
      Height = 11
      Min = 0
      Max = 100
    end
    object Clock: TLabel
      Left = 10
      Top = 40
      Caption = '00:00'
      Color = clBlack
      Font.Color = clAqua
      Font.Height = -20
      Font.Name = 'Times New Roman'
    end
  end
end
